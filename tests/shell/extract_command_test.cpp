/*
 * Tests the pick button's extract command through the MainWindowTest fixture. A click opens a
 * scripted file dialog, which takes its picks from dialogs_.picks and records each request in
 * dialogs_.opened. The program then writes "<stem>.ico" into its own directory and reports the
 * result in one message box: kSavedAsText or kSaveFailedText, followed by the path. Sources are
 * fixture copies placed in a "sources" folder, and outputs are checked through the A functions by
 * their first 22 bytes.
 */
#include <cstring>
#include <string>

#include "shell/main_window.h"
#include "shell/program_texts.h"
#include "tests/shell/scripted_system.h"
#include "tests/support/test_paths.h"

namespace tesvarov::testing {
namespace {

using shell::kPickButton;

// "资源文件" "\0" "*.exe;*.dll;*.ico;*.icl" "\0\0"
const std::string kSystemFilter("\xD7\xCA\xD4\xB4\xCE\xC4\xBC\xFE\0*.exe;*.dll;*.ico;*.icl\0\0",
                                34);

// Through the A functions, as the program names its files (the narrow paths
// of std::filesystem are not ANSI here).
bool FileExists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Reads up to 22 bytes, an icon file's 6-byte header plus one 16-byte entry. Both a failed open
// and a short file give a shorter string.
std::string FileStart(const std::string& path) {
  HANDLE file =
      CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  char start[22] = {};
  DWORD read = 0;
  ReadFile(file, start, sizeof(start), &read, nullptr);
  CloseHandle(file);
  return std::string(start, read);
}

class ExtractCommand : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // Any failure of CreateDirectoryA is ignored here, since the folder's use is checked later
    // through the copies.
    sources_ = JoinPath(ProgramDirectory(), "sources");
    CreateDirectoryA(sources_.c_str(), nullptr);
  }
  void Click() {
    // BM_CLICK is handled synchronously, and the pump then runs whatever the click posted.
    SendMessageA(Control(kPickButton), BM_CLICK, 0, 0);
    Pump();
  }
  // A copy of a fixture under the given name among the sources.
  std::string Source(const std::string& fixture, const std::string& name) {
    std::string path = JoinPath(sources_, name);
    // Passing FALSE lets the copy overwrite an existing file of that name.
    EXPECT_TRUE(CopyFileA(FixturePath(fixture).c_str(), path.c_str(), FALSE)) << path;
    return path;
  }
  // A plain backslash is used rather than JoinPath, so a program directory of "T:" yields
  // "T:\App.ico".
  std::string Output(const std::string& name) const { return ProgramDirectory() + "\\" + name; }
  void ExpectReport(size_t index, const char* lead, const std::string& path) {
    ASSERT_GT(boxes_.shown.size(), index);
    const forms::MessageBoxRequest& box = boxes_.shown[index];
    EXPECT_EQ(box.text, std::string(lead) + path);
    // Only the lead's bytes count as the program's own text; the path follows them.
    EXPECT_EQ(box.programTextBytes, std::strlen(lead));
    EXPECT_EQ(box.title, "\xD0\xC5\xCF\xA2\xA3\xBA");  // "信息："
    EXPECT_EQ(box.style, static_cast<UINT>(MB_OK | MB_TASKMODAL));
  }
  static void ExpectIcoFile(const std::string& path) {
    ASSERT_TRUE(FileExists(path)) << path << " error " << GetLastError();
    const std::string start = FileStart(path);
    ASSERT_EQ(start.size(), 22u);
    EXPECT_EQ(start.substr(0, 4), std::string("\0\0\1\0", 4));
    // A nonzero low byte of the image count means the header announces at least one image.
    EXPECT_NE(start[4], 0);
  }

  std::string sources_;
};

TEST_F(ExtractCommand, ConfirmedIcoFileIsWrittenAndReported) {
  const std::string picked = Source("ico/rgba32.ico", "App.ico");
  dialogs_.picks = {picked};
  Click();

  ASSERT_EQ(dialogs_.opened.size(), 1u);
  const DialogRequest& dialog = dialogs_.opened[0];
  EXPECT_EQ(dialog.filterList, kSystemFilter);
  EXPECT_EQ(dialog.filterIndex, 1u);
  EXPECT_EQ(dialog.initialName, "");
  EXPECT_EQ(dialog.maxFile, static_cast<DWORD>(MAX_PATH));
  // All four required flags must be set, while the three excluded ones must be clear. Other flags
  // are not checked.
  EXPECT_EQ(
      dialog.flags & (OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER),
      static_cast<DWORD>(OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER));
  EXPECT_EQ(dialog.flags & (OFN_ALLOWMULTISELECT | OFN_NOCHANGEDIR | OFN_CREATEPROMPT), 0u);
  EXPECT_FALSE(dialog.hasTitle || dialog.hasInitialDirectory || dialog.hasDefaultExtension);
  EXPECT_EQ(dialog.owner, Window());

  ExpectIcoFile(Output("App.ico"));
  ASSERT_EQ(boxes_.shown.size(), 1u);
  ExpectReport(0, shell::kSavedAsText, Output("App.ico"));
}

TEST_F(ExtractCommand, FirstClickCancelledWritesAndShowsNothing) {
  // A nullopt pick stands for cancelling the dialog. With no earlier pick, nothing is written, so
  // no stemless ".ico" appears.
  dialogs_.picks = {std::nullopt};
  Click();
  EXPECT_EQ(dialogs_.opened.size(), 1u);
  EXPECT_TRUE(boxes_.shown.empty());
  EXPECT_FALSE(FileExists(Output(".ico")));
}

// The second dialog opens with the previous pick as its initial name, and cancelling it extracts
// that pick again. Deleting the output between clicks proves that the file is written anew.
TEST_F(ExtractCommand, CancelledRepeatExtractsThePreviousPickAgain) {
  const std::string picked = Source("module/one-group-x64.exe", "App.exe");
  dialogs_.picks = {picked, std::nullopt};
  Click();
  ExpectIcoFile(Output("App.ico"));
  DeleteFileA(Output("App.ico").c_str());
  Click();
  ASSERT_EQ(dialogs_.opened.size(), 2u);
  EXPECT_EQ(dialogs_.opened[1].initialName, picked);
  EXPECT_EQ(dialogs_.opened[1].filterList, kSystemFilter);
  ExpectIcoFile(Output("App.ico"));
  ASSERT_EQ(boxes_.shown.size(), 2u);
  ExpectReport(1, shell::kSavedAsText, Output("App.ico"));
}

// From the table: "archive.tar.exe" loses only its last extension, and ".exe" and "Appico" give
// ".ico". "tool", "name." and an icon file named "photo.bmp" write and show nothing. Folders named
// with a dot never reach the output name.
TEST_F(ExtractCommand, OutputIsNamedByTheStemOfThePickedName) {
  struct NameCase {
    const char* fixture;
    const char* folder;  // made among the sources; a dot in it plays no part
    const char* name;
    const char* output;  // empty: nothing written, nothing shown
  };
  const NameCase cases[] = {
      {"module/one-group-x64.exe", "x.y", "archive.tar.exe", "archive.tar.ico"},
      {"ico/palette8.ico", "x.y", "Appico", ".ico"},
      {"ico/palette8.ico", "x.y", "tool", ""},
      {"module/one-group-x64.exe", "p", ".exe", ".ico"},
      {"module/one-group-x64.exe", "q", "name.", ""},
      {"ico/mono.ico", "r", "photo.bmp", ""},
  };
  for (const NameCase& example : cases) {
    SCOPED_TRACE(example.name);
    boxes_.shown.clear();
    const std::string folder = JoinPath(sources_, example.folder);
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string picked = JoinPath(folder, example.name);
    ASSERT_TRUE(CopyFileA(FixturePath(example.fixture).c_str(), picked.c_str(), FALSE));
    dialogs_.picks = {picked};
    Click();
    if (example.output[0] == '\0') {
      EXPECT_TRUE(boxes_.shown.empty());
    } else {
      ExpectIcoFile(Output(example.output));
      ExpectReport(0, shell::kSavedAsText, Output(example.output));
      DeleteFileA(Output(example.output).c_str());
    }
    // Also catches a leftover from a case that was expected to write nothing.
    EXPECT_FALSE(FileExists(Output(".ico")));
  }
}

TEST_F(ExtractCommand, ACountWithoutAWrittenFileIsReportedAsAFailure) {
  // The program's directory is gone: the source still counts its icon.
  const std::string picked = Source("ico/rgba32.ico", "App.ico");
  // The program's directory now points at a folder that does not exist. The write fails and is
  // reported with the path it would have had.
  UseProgramDirectory(JoinPath(ProgramDirectory(), "missing"));
  dialogs_.picks = {picked};
  Click();
  ASSERT_EQ(boxes_.shown.size(), 1u);
  ExpectReport(0, shell::kSaveFailedText, ProgramDirectory() + "\\App.ico");
  EXPECT_FALSE(FileExists(ProgramDirectory() + "\\App.ico"));
}

TEST_F(ExtractCommand, ProgramInADriveRootWritesIntoTheRoot) {
  // The test runner maps drive T: to a scratch folder of the prefix.
  if (GetFileAttributesA("T:\\") == INVALID_FILE_ATTRIBUTES) GTEST_SKIP() << "no drive T:";
  // The directory is given as "T:" with no backslash, so the output lands in the root.
  UseProgramDirectory("T:");
  DeleteFileA("T:\\App.ico");
  dialogs_.picks = {Source("module/one-group-x64.exe", "App.exe")};
  Click();
  ExpectIcoFile("T:\\App.ico");
  ExpectReport(0, shell::kSavedAsText, "T:\\App.ico");
  DeleteFileA("T:\\App.ico");
}

TEST_F(ExtractCommand, DoubleByteNamesWithABackslashTrailByteStayWhole) {
  if (GetACP() != 936) GTEST_SKIP() << "needs code page 936";
  // 0x95 0x5C is one GBK character; its second byte is the backslash code.
  const std::string folder = JoinPath(sources_, "\x95\x5C");
  // Asserted, so the double-byte folder is actually created under the sources before the copy.
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  const std::string picked = JoinPath(folder,
                                      "\x95\x5C"
                                      "icon.ico");
  ASSERT_TRUE(CopyFileA(FixturePath("ico/rgba32.ico").c_str(), picked.c_str(), FALSE));
  dialogs_.picks = {picked};
  Click();
  ExpectIcoFile(
      Output("\x95\x5C"
             "icon.ico"));
  ExpectReport(0, shell::kSavedAsText,
               Output("\x95\x5C"
                      "icon.ico"));
}

}  // namespace
}  // namespace tesvarov::testing
