// Icon names made from paths, and desktop entries: the Exec key's quoting
// and escaping, and the values an entry cannot hold.
#include <gtest/gtest.h>

#include <string>

#include "themes/desktop_entry.h"
#include "themes/icon_name.h"

namespace tesvarov::themes {
namespace {

// The cases expect the extension dropped, letters lowered, runs of other characters turned into
// one hyphen trimmed from the ends, bytes beyond ASCII dropped, and "program" when nothing usable
// is left.
TEST(IconNames, MadeFromThePathsFileName) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:/Games/Space Cadet/PINBALL.EXE", "pinball"},
      {"C:\\Program Files\\Far Manager 3.exe", "far-manager-3"},
      {"/opt/x/setup_v1.2.exe", "setup_v1.2"},
      {"/opt/x/--Odd  (Name)--.exe", "odd-name"},
      {"/opt/x/.hidden.exe", "hidden"},
      {"/opt/x/no-extension", "no-extension"},
      {"/opt/x/\xe8\xae\xb0\xe4\xba\x8b\xe6\x9c\xac.exe", "program"},
      {"/opt/x/caf\xc3\xa9 bar.exe", "caf-bar"},
      {"/opt/x/logo.PNG.exe", "program"},
      {"", "program"},
  };
  // Every name made must also pass IsIconName, so the fallback also covers a name that would be
  // refused, such as "logo.png" once ".exe" is gone.
  for (const auto& [path, name] : cases) {
    EXPECT_EQ(IconNameOfPath(path), name) << path;
    EXPECT_TRUE(IsIconName(IconNameOfPath(path))) << path;
  }
}

TEST(IconNames, GivenNamesAreChecked) {
  for (const char* good : {"notepad", "org.example.Game", "wine-app_2", "A"}) {
    EXPECT_TRUE(IsIconName(good)) << good;
  }
  // 201 characters is longer than IsIconName accepts.
  const std::string tooLong(201, 'a');
  for (const std::string& bad :
       {std::string(), std::string(".hidden"), std::string("a/b"), std::string("a\\b"),
        std::string("two words"), std::string("icon.png"), std::string("icon.SVG"),
        std::string("x.xpm"), std::string("caf\xc3\xa9"), tooLong}) {
    EXPECT_FALSE(IsIconName(bad)) << bad;
  }
}

// The expectations show two layers: inside double quotes '\', '"', '$' and '`' get a backslash,
// then the file's string escaping doubles every backslash, so one backslash in a path becomes
// four. '%' is doubled whether quoted or not. '=' alone forces no quotes, and an empty argument
// becomes a pair of quotes.
TEST(DesktopEntries, ExecArgumentsQuotedAndEscapedAsTheFileHoldsThem) {
  const std::pair<const char*, const char*> cases[] = {
      {"/opt/app.exe", "/opt/app.exe"},
      {"/opt/My Game/app.exe", "\"/opt/My Game/app.exe\""},
      {"/opt/100%/app.exe", "/opt/100%%/app.exe"},
      {"/opt/$HOME/app.exe", "\"/opt/\\\\$HOME/app.exe\""},
      {"/opt/a\\b.exe", "\"/opt/a\\\\\\\\b.exe\""},
      {"/opt/say \"hi\".exe", "\"/opt/say \\\\\"hi\\\\\".exe\""},
      {"/opt/`x`.exe", "\"/opt/\\\\`x\\\\`.exe\""},
      {"/opt/it's~(1)&;|<>*?#.exe", "\"/opt/it's~(1)&;|<>*?#.exe\""},
      {"WINEPREFIX=/home/u/.wine", "WINEPREFIX=/home/u/.wine"},
      {"", "\"\""},
  };
  for (const auto& [argument, written] : cases) EXPECT_EQ(ExecArgument(argument), written);
}

// The program path holds a space and a '%', so Exec quotes it and doubles the '%', while Path
// keeps the same folder unescaped.
TEST(DesktopEntries, WholeEntry) {
  DesktopEntry entry;
  entry.name = "Space Cadet 3D";
  entry.program = "/home/u/Games/drive_c/Pinball 100%/PINBALL.EXE";
  entry.winePrefix = "/home/u/Games";
  entry.iconName = "pinball";
  entry.windowClass = WineWindowClass(entry.program);
  entry.workingFolder = "/home/u/Games/drive_c/Pinball 100%";
  const platform::Result<std::string, EntryFailure> text = DesktopEntryText(entry);
  ASSERT_TRUE(text.ok());
  EXPECT_EQ(*text,
            "[Desktop Entry]\n"
            "Type=Application\n"
            "Version=1.4\n"
            "Name=Space Cadet 3D\n"
            "Exec=env WINEPREFIX=/home/u/Games wine start /unix "
            "\"/home/u/Games/drive_c/Pinball 100%%/PINBALL.EXE\"\n"
            "Icon=pinball\n"
            "StartupWMClass=pinball.exe\n"
            "Path=/home/u/Games/drive_c/Pinball 100%\n"
            "Terminal=false\n");

  // With the optional fields cleared, the env prefix and the Path and StartupWMClass lines are
  // left out, not written empty.
  entry.winePrefix.clear();
  entry.workingFolder.clear();
  entry.windowClass.clear();
  const platform::Result<std::string, EntryFailure> bare = DesktopEntryText(entry);
  ASSERT_TRUE(bare.ok());
  EXPECT_NE(bare->find("\nExec=wine start /unix \"/home"), std::string::npos);
  EXPECT_EQ(bare->find("env "), std::string::npos);
  EXPECT_EQ(bare->find("Path="), std::string::npos);
  EXPECT_EQ(bare->find("StartupWMClass="), std::string::npos);
}

TEST(DesktopEntries, ValuesAnEntryCannotHoldNameTheirKey) {
  struct Case {
    // A plain function pointer works here because none of the lambdas captures anything.
    void (*spoil)(DesktopEntry&);
    const char* key;
  };
  const Case cases[] = {
      {[](DesktopEntry& e) { e.name.clear(); }, "Name"},
      {[](DesktopEntry& e) { e.name = "two\nlines"; }, "Name"},
      {[](DesktopEntry& e) { e.name = "bad \xff byte"; }, "Name"},
      {[](DesktopEntry& e) { e.name = "overlong \xc0\xaf"; }, "Name"},
      {[](DesktopEntry& e) { e.program = "relative/app.exe"; }, "Exec"},
      {[](DesktopEntry& e) { e.program = "/opt/tab\there.exe"; }, "Exec"},
      {[](DesktopEntry& e) { e.winePrefix = "relative"; }, "Exec"},
      {[](DesktopEntry& e) { e.iconName.clear(); }, "Icon"},
      {[](DesktopEntry& e) { e.windowClass = "a\rb"; }, "StartupWMClass"},
      {[](DesktopEntry& e) { e.workingFolder = "/opt/\x7f"; }, "Path"},
  };
  // Each case spoils one field of an otherwise valid entry; the failure must name the key whose
  // value was refused, so a bad prefix and a bad program both report Exec.
  for (const Case& c : cases) {
    DesktopEntry entry{"Game", "/opt/game.exe", "", "game", "game.exe", ""};
    c.spoil(entry);
    const platform::Result<std::string, EntryFailure> text = DesktopEntryText(entry);
    ASSERT_FALSE(text.ok()) << c.key;
    EXPECT_EQ(text.failure().failure.kind, platform::FailureKind::kInvalidArgument);
    EXPECT_EQ(text.failure().key, c.key);
  }
  // Text beyond ASCII is fine where it is whole.
  DesktopEntry entry{
      "\xe8\xae\xb0\xe4\xba\x8b\xe6\x9c\xac", "/opt/\xc3\xa9.exe", "", "game", "", ""};
  EXPECT_TRUE(DesktopEntryText(entry).ok());
}

// Only the file name is kept and lowered, spaces included, and a bare file name is its own class.
TEST(DesktopEntries, WineWindowClassIsTheFileNameLowered) {
  EXPECT_EQ(WineWindowClass("/home/u/My Note PAD.EXE"), "my note pad.exe");
  EXPECT_EQ(WineWindowClass("notepad.exe"), "notepad.exe");
}

}  // namespace
}  // namespace tesvarov::themes
