#include <gtest/gtest.h>

#include <string>

#include "forms/ansi_text.h"
#include "shell/path_text.h"

namespace tesvarov::shell {
namespace {

struct NameCase {
  const char* path;
  UINT codePage;
  const char* baseName;
  const char* stem;
};

// GBK characters whose trail byte is 0x5C ("\") or 0x2E is not possible,
// but 0x5C is: 0x95 0x5C is one character.
const NameCase kNameCases[] = {
    {"D:\\icons\\App.exe", 936, "App.exe", "App"},
    {"C:\\x.y\\tool", 936, "tool", ""},
    {"C:\\x.y\\Appico", 936, "Appico", ""},
    {"C:\\a\\archive.tar.exe", 936, "archive.tar.exe", "archive.tar"},
    {"C:\\a\\name.", 936, "name.", "name"},
    {"C:\\a\\.exe", 936, ".exe", ""},
    {"App.exe", 936, "App.exe", "App"},
    {"", 936, "", ""},
    {"C:\\dir\\", 936, "", ""},
    {"C:/dir/App.exe", 936, "C:/dir/App.exe", "C:/dir/App"},
    // Double-byte names whose second byte is 0x5C stay whole.
    {"C:\\\x95\x5C\\\x95\x5C.exe", 936, "\x95\x5C.exe", "\x95\x5C"},
    {"C:\\\x95\x5C\x95\x5C", 936, "\x95\x5C\x95\x5C", ""},
    // A lead byte at the very end: the walk stops there.
    {"C:\\a\\b\x95", 936, "b\x95", ""},
    // An accented letter before a backslash on a single-byte code page: the
    // backslash is found; under GBK the pair is one character.
    {"C:\\caf\xE9\\App.exe", 1252, "App.exe", "App"},
    {"C:\\caf\xE9\\App.exe", 936, "caf\xE9\\App.exe", "caf\xE9\\App"},
    {"C:\\r\xE9sum\xE9.tar\\x.ico", 1252, "x.ico", "x"},
};

TEST(PathText, BaseNameAndStemByCodePage) {
  for (const NameCase& example : kNameCases) {
    SCOPED_TRACE(std::string(example.path) + " in code page " + std::to_string(example.codePage));
    const std::string baseName = FileBaseName(example.path, example.codePage);
    EXPECT_EQ(baseName, example.baseName);
    EXPECT_EQ(FileStem(baseName, example.codePage), example.stem);
  }
}

TEST(PathText, SeparatorSearchSkipsOnlyTheCodePagesTrailBytes) {
  struct SearchCase {
    const char* text;
    char separator;
    UINT codePage;
    int position;
  };
  const SearchCase cases[] = {
      {"a\\b\\c", '\\', 936, 4},   {"abc", '\\', 936, -1},    {"\x95\x5C", '\\', 936, -1},
      {"\x95\x5C", '\\', 1252, 2}, {"\xE9\\", '\\', 1252, 2}, {"\xE9\\", '\\', 936, -1},
      {"a.b.c", '.', 936, 4},      {"", '.', 936, -1},        {"\x81\x2E.", '.', 936, 3},
      {"A.", 'a', 936, -1},
  };
  for (const SearchCase& example : cases) {
    SCOPED_TRACE(example.text);
    EXPECT_EQ(forms::FindLastSeparator(example.text, example.separator, example.codePage),
              example.position);
  }
}

TEST(PathText, ProgramDirectoryIsCutBeforeTheLastBackslash) {
  EXPECT_EQ(forms::DirectoryOfPath("C:\\Tools\\tesvarov.exe", 936), "C:\\Tools");
  EXPECT_EQ(forms::DirectoryOfPath("E:\\tool.exe", 936), "E:");
  EXPECT_EQ(forms::DirectoryOfPath("C:\\\x95\x5C\\tool.exe", 936), "C:\\\x95\x5C");
  EXPECT_EQ(forms::DirectoryOfPath("C:\\caf\xE9\\tool.exe", 1252), "C:\\caf\xE9");
  EXPECT_EQ(forms::DirectoryOfPath("tool.exe", 936), "");
}

}  // namespace
}  // namespace tesvarov::shell
