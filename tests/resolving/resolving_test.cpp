/*
 * Checks the resolving helpers as plain functions on fixed inputs. ParseIconLocation splits
 * "path,index" texts, and IconIndex tells a group number from a resource identifier.
 * ExpandWineVariables fills in variables for a given prefix, SameNameWithoutCase compares names as
 * Windows does, and IsAbsoluteWindowsPath classifies paths. Each test is a table or a list of
 * direct expectations, with no files or platform involved.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "resolving/case_folding.h"
#include "resolving/icon_location.h"
#include "resolving/resolution.h"
#include "resolving/windows_environment.h"
#include "resolving/wine_prefix.h"

namespace tesvarov::resolving {
namespace {

// From the cases: surrounding quotes and spaces are dropped, and a leading "+" is accepted. The
// index must fit int32, so INT32_MIN parses and 2147483648 does not. Variables are left
// unexpanded. The input fails when it has no comma, an empty path or index, or trailing characters
// after the number. "a,b.dll" fails because the text after its last comma is not a number.
TEST(IconLocation, ReadsPathAndIndexAsDefaultIconValuesWriteThem) {
  struct Case {
    const char* text;
    std::optional<IconLocation> expected;
  };
  const Case cases[] = {
      {"C:\\Windows\\system32\\shell32.dll,3",
       IconLocation{"C:\\Windows\\system32\\shell32.dll", 3}},
      {"%SystemRoot%\\system32\\imageres.dll,-102",
       IconLocation{"%SystemRoot%\\system32\\imageres.dll", -102}},
      {"\"C:\\Program Files\\Game\\game.exe\",0",
       IconLocation{"C:\\Program Files\\Game\\game.exe", 0}},
      {"  app.exe , +7 ", IconLocation{"app.exe", 7}},
      // The last comma counts: a name may hold one.
      {"C:\\a,b\\c.dll,1", IconLocation{"C:\\a,b\\c.dll", 1}},
      {"app.exe,-2147483648", IconLocation{"app.exe", INT32_MIN}},
      {"app.exe", std::nullopt},
      {"app.exe,", std::nullopt},
      {",3", std::nullopt},
      {"app.exe,1x", std::nullopt},
      {"app.exe,2147483648", std::nullopt},
      {"a,b.dll", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<IconLocation> parsed = ParseIconLocation(c.text);
    ASSERT_EQ(parsed.has_value(), c.expected.has_value()) << c.text;
    if (!parsed) continue;
    EXPECT_EQ(parsed->path, c.expected->path) << c.text;
    EXPECT_EQ(parsed->index, c.expected->index) << c.text;
  }
}

// A non-negative index N is group number N+1, counted from 1, and is not a resource identifier. A
// negative index is a resource identifier of its magnitude, so -101 gives 101. INT32_MIN gives 0.
TEST(IconIndex, FromZeroCountsGroupsBelowZeroNamesAnIdentifier) {
  EXPECT_EQ(IconIndex{0}.GroupNumber(), 1);
  EXPECT_FALSE(IconIndex{0}.IsResourceId());
  EXPECT_EQ(IconIndex{2}.GroupNumber(), 3);
  EXPECT_TRUE(IconIndex{-101}.IsResourceId());
  EXPECT_EQ(IconIndex{-101}.ResourceId(), 101U);
  EXPECT_EQ(IconIndex{INT32_MIN}.ResourceId(), 0U);
}

// The first field of WineEnvironment is false for the 32-bit prefix, which lacks
// ProgramFiles(x86); the second is the user name. Variable names match without case. An empty user
// leaves per-user variables as written. In "%%windir%", the first pair encloses an empty name, so
// the first "%" stays literal and scanning resumes at the second, which yields "%C:\windows".
TEST(WineVariables, ExpandAsWineSetsThemForEachKindOfPrefix) {
  const WineEnvironment wide{true, "alice"};
  const WineEnvironment narrow{false, "alice"};
  const WineEnvironment noUser{true, ""};
  struct Case {
    const WineEnvironment* environment;
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {&wide, "%ProgramFiles%\\Game\\game.exe", "C:\\Program Files\\Game\\game.exe"},
      {&narrow, "%ProgramFiles%\\Game\\game.exe", "C:\\Program Files\\Game\\game.exe"},
      {&wide, "%ProgramFiles(x86)%\\a", "C:\\Program Files (x86)\\a"},
      // A 32-bit prefix has no such variable: it stays as written.
      {&narrow, "%ProgramFiles(x86)%\\a", "%ProgramFiles(x86)%\\a"},
      {&wide, "%SYSTEMROOT%\\system32", "C:\\windows\\system32"},
      {&wide, "%windir%", "C:\\windows"},
      {&wide, "%CommonProgramFiles%", "C:\\Program Files\\Common Files"},
      {&wide, "%ProgramData%\\x", "C:\\ProgramData\\x"},
      {&wide, "%USERPROFILE%", "C:\\users\\alice"},
      {&wide, "%AppData%\\x", "C:\\users\\alice\\AppData\\Roaming\\x"},
      {&wide, "%LOCALAPPDATA%\\x", "C:\\users\\alice\\AppData\\Local\\x"},
      {&noUser, "%APPDATA%\\x", "%APPDATA%\\x"},
      {&wide, "100% sure", "100% sure"},
      {&wide, "%unknown%%windir%", "%unknown%C:\\windows"},
      {&wide, "%%windir%", "%C:\\windows"},
      {&wide, "50%%windir%", "50%C:\\windows"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExpandWineVariables(c.text, *c.environment), c.expected) << c.text;
  }
}

// Case folding goes beyond ASCII to accented Latin, Cyrillic and Polish letters. Bytes that are
// not valid UTF-8 are compared exactly, and names that differ in length never match.
TEST(CaseFolding, ComparesNamesAsWindowsDoes) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  const Case cases[] = {
      {"Program Files", "PROGRAM FILES", true},
      {"game.exe", "Game.EXE", true},
      {"Caf\xc3\xa9", "CAF\xc3\x89", true},                                            // é, É
      {"\xd0\xb8\xd0\xb3\xd1\x80\xd0\xb0", "\xd0\x98\xd0\x93\xd0\xa0\xd0\x90", true},  // игра, ИГРА
      {"\xc5\x82\xc3\xb3"
       "d\xc5\xba",
       "\xc5\x81\xc3\x93"
       "D\xc5\xb9",
       true},  // łódź, ŁÓDŹ
      {"game.exe", "game.ex", false},
      {"a", "b", false},
      {"\xff", "\xff", true},  // not UTF-8: compared as it is
      {"\xff", "\xfe", false},
  };
  for (const Case& c : cases) EXPECT_EQ(SameNameWithoutCase(c.a, c.b), c.same) << c.a;
}

// Under these rules, a drive letter with either slash, the "\\?\" prefix, and a path rooted at the
// current drive all count as absolute. A share path, a relative path and the drive-relative "C:x"
// do not.
TEST(WindowsPath, ToldAbsoluteAsWindowsTellsIt) {
  EXPECT_TRUE(IsAbsoluteWindowsPath("C:\\x"));
  EXPECT_TRUE(IsAbsoluteWindowsPath("z:/dev/zero"));
  EXPECT_TRUE(IsAbsoluteWindowsPath("\\\\?\\C:\\x"));
  EXPECT_TRUE(IsAbsoluteWindowsPath("\\windows"));
  EXPECT_FALSE(IsAbsoluteWindowsPath("\\\\server\\share"));
  EXPECT_FALSE(IsAbsoluteWindowsPath("..\\x"));
  EXPECT_FALSE(IsAbsoluteWindowsPath("C:x"));
}

}  // namespace
}  // namespace tesvarov::resolving
