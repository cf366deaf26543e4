/*
 * Tests the link control's colours, cursor and opening path, with the shell and command-line calls
 * replaced by recorders. MoreLink installs kRecordingCalls after the main window is built and
 * removes them before the base TearDown, and the calls write through the file-level recorded
 * pointer into the fixture's own RecordedOpening. RegisteredBrowser puts a temporary ".htm" class
 * into HKEY_CLASSES_ROOT so the fallback command can be read from the registry. Each test sets the
 * recorded return values, clicks, and then checks the recorded strings and the visited state.
 */
#include <cstring>
#include <string>
#include <vector>

#include "forms/hyperlink_control.h"
#include "forms/web_page_opener.h"
#include "shell/main_window.h"
#include "tests/shell/scripted_system.h"

namespace tesvarov::testing {
namespace {

using shell::kMoreLink;

// Gathers what the opener passed to each call. The defaults are success values for both calls: 42
// is above 32 for ShellExecute and 33 is taken as success for WinExec, so a click opens through
// ShellExecute unless a test lowers shellResult.
struct RecordedOpening {
  std::vector<std::string> shellExecuted;
  std::vector<std::string> winExecuted;
  INT_PTR shellResult = 42;
  UINT winExecResult = 33;
};
// Set only between MoreLink's SetUp and TearDown; the recording calls dereference it without
// checking.
RecordedOpening* recorded = nullptr;

INT_PTR RecordShellExecute(const char* address) {
  recorded->shellExecuted.push_back(address);
  return recorded->shellResult;
}
UINT RecordWinExec(const char* commandLine) {
  recorded->winExecuted.push_back(commandLine);
  return recorded->winExecResult;
}
constexpr forms::WebPageCalls kRecordingCalls = {RecordShellExecute, RecordWinExec};

// A browser registered for ".htm" in HKEY_CLASSES_ROOT for the test's
// length (a null command registers the class without one); what was
// registered before comes back afterwards.
class RegisteredBrowser {
 public:
  // Remembers the current ".htm" class before overwriting it, so the destructor can put it back.
  explicit RegisteredBrowser(const char* command) {
    hadClass_ = ReadDefault(".htm", &previousClass_);
    SetDefault(".htm", "TesvarovTestPage");
    if (command != nullptr) SetDefault("TesvarovTestPage\\shell\\open\\command", command);
  }
  // Deletes the test class's whole tree, then restores the old default value of ".htm"; if there
  // was none, ".htm" itself is removed.
  ~RegisteredBrowser() {
    RegDeleteTreeA(HKEY_CLASSES_ROOT, "TesvarovTestPage");
    if (hadClass_) {
      SetDefault(".htm", previousClass_.c_str());
    } else {
      RegDeleteTreeA(HKEY_CLASSES_ROOT, ".htm");
    }
  }

 private:
  // With a null subkey value name, RegQueryValueA reads the key's default value into the zeroed
  // MAX_PATH buffer; size is in and out in bytes. It fails if the key does not exist.
  static bool ReadDefault(const char* key, std::string* value) {
    char buffer[MAX_PATH] = {};
    LONG size = sizeof(buffer);
    if (RegQueryValueA(HKEY_CLASSES_ROOT, key, buffer, &size) != ERROR_SUCCESS) return false;
    *value = buffer;
    return true;
  }
  // ASSERT_EQ in a void function only returns from SetDefault, so a failed write is reported and
  // the remaining steps still run.
  static void SetDefault(const char* key, const char* value) {
    ASSERT_EQ(
        RegSetValueA(HKEY_CLASSES_ROOT, key, REG_SZ, value, static_cast<DWORD>(strlen(value))),
        ERROR_SUCCESS);
  }

  bool hadClass_ = false;
  std::string previousClass_;
};

class MoreLink : public MainWindowTest {
 protected:
  // The recorder pointer is set before the calls are installed, and TearDown clears it in the
  // reverse order, so no recording call ever sees a null pointer.
  void SetUp() override {
    MainWindowTest::SetUp();
    recorded = &opening_;
    forms::SetWebPageCallsForTesting(&kRecordingCalls);
  }
  void TearDown() override {
    forms::SetWebPageCallsForTesting(nullptr);
    recorded = nullptr;
    MainWindowTest::TearDown();
  }
  HWND Link() const { return Control(kMoreLink); }
  const forms::HyperlinkState& State() const { return *window_->Hyperlink(kMoreLink); }
  int PixelsOf(COLORREF colour) const { return CaptureClient(Link()).Count(colour); }
  // The link acts on the button press itself; Pump then runs any work the press posted before the
  // test checks.
  void Click() {
    SendMessageA(Link(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 8));
    Pump();
  }

  RecordedOpening opening_;
};

TEST_F(MoreLink, DrawsInTheNormalHoverAndVisitedColours) {
  EXPECT_GT(PixelsOf(forms::kLinkNormalColour), 0);
  EXPECT_EQ(PixelsOf(forms::kLinkHoverColour), 0);
  const Capture normal = CaptureClient(Link());
  // The corner keeps the button face, so the control fills its background before drawing.
  EXPECT_EQ(normal.At(0, 0), GetSysColor(COLOR_BTNFACE));

  // The first movement over it: hover on, the mouse captured.
  SendMessageA(Link(), WM_MOUSEMOVE, 0, MAKELPARAM(20, 8));
  EXPECT_TRUE(State().hover);
  EXPECT_EQ(GetCapture(), Link());
  EXPECT_GT(PixelsOf(forms::kLinkHoverColour), 0);
  EXPECT_EQ(PixelsOf(forms::kLinkNormalColour), 0);
  // Moving within keeps it; moving outside ends it and frees the mouse.
  SendMessageA(Link(), WM_MOUSEMOVE, 0, MAKELPARAM(50, 2));
  EXPECT_TRUE(State().hover);
  // x = -3 lies left of the client area, which counts as leaving.
  SendMessageA(Link(), WM_MOUSEMOVE, 0, MAKELPARAM(-3, 8));
  EXPECT_FALSE(State().hover);
  EXPECT_NE(GetCapture(), Link());
  EXPECT_GT(PixelsOf(forms::kLinkNormalColour), 0);

  Click();
  EXPECT_TRUE(State().visited);
  EXPECT_GT(PixelsOf(forms::kLinkVisitedColour), 0);
  // The mouse over it wins over visited.
  SendMessageA(Link(), WM_MOUSEMOVE, 0, MAKELPARAM(20, 8));
  EXPECT_GT(PixelsOf(forms::kLinkHoverColour), 0);
  EXPECT_EQ(PixelsOf(forms::kLinkVisitedColour), 0);
  // The last move captured the mouse again, so the test releases it.
  ReleaseCapture();
}

TEST_F(MoreLink, ShowsTheProgramsHandCursor) {
  HCURSOR hand = LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1032));
  ASSERT_NE(hand, nullptr);
  SendMessageA(Link(), WM_SETCURSOR, reinterpret_cast<WPARAM>(Link()),
               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), hand);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(hand, &info));
  EXPECT_FALSE(info.fIcon);
  EXPECT_EQ(info.xHotspot, 6u);
  EXPECT_EQ(info.yHotspot, 1u);
  // Monochrome: no colour bitmap, a mask of twice the height.
  EXPECT_EQ(info.hbmColor, nullptr);
  BITMAP mask{};
  GetObjectA(info.hbmMask, sizeof(mask), &mask);
  EXPECT_EQ(mask.bmWidth, 32);
  EXPECT_EQ(mask.bmHeight, 64);
  // GetIconInfo hands back bitmaps the caller must delete; hbmColor is null here, so only the mask
  // is deleted.
  DeleteObject(info.hbmMask);
}

TEST_F(MoreLink, OpensTheTargetWithShellExecute) {
  Click();
  ASSERT_EQ(opening_.shellExecuted.size(), 1u);
  EXPECT_EQ(opening_.shellExecuted[0], "https://example.com/");
  EXPECT_TRUE(opening_.winExecuted.empty());
  EXPECT_TRUE(State().visited);
}

TEST_F(MoreLink, FallsBackToTheRegisteredBrowserCommand) {
  struct FallbackCase {
    const char* registered;
    const char* run;
  };
  const FallbackCase cases[] = {
      {"\"C:\\b\\browser.exe\" \"%1\" -new", "\"C:\\b\\browser.exe\"  https://example.com/"},
      {"C:\\b\\browser.exe %1", "C:\\b\\browser.exe  https://example.com/"},
      {"C:\\b\\browser.exe", "C:\\b\\browser.exe https://example.com/"},
  };
  // A ShellExecute result of 2 fails, so every case falls back to the registered command. The
  // expected lines keep the registered text up to the %1 (and up to any quote opening it), drop
  // the rest, and add a space and the address. The first two cases therefore show two spaces, and
  // the third only appends.
  opening_.shellResult = 2;
  for (const FallbackCase& example : cases) {
    SCOPED_TRACE(example.registered);
    // Scoped to one pass, so each case's registration is undone before the next one is made.
    RegisteredBrowser browser(example.registered);
    opening_.winExecuted.clear();
    Click();
    ASSERT_EQ(opening_.winExecuted.size(), 1u);
    EXPECT_EQ(opening_.winExecuted[0], example.run);
    EXPECT_TRUE(State().visited);
  }
}

TEST_F(MoreLink, ThirtyTwoIsAFailureAndAClassWithoutCommandRunsNothing) {
  opening_.shellResult = 32;
  {
    RegisteredBrowser browser("C:\\b\\browser.exe");
    Click();
    EXPECT_EQ(opening_.winExecuted.size(), 1u) << "32 from ShellExecuteA is a failure";
    EXPECT_TRUE(State().visited);
  }
  opening_.winExecuted.clear();
  // With the class registered but no open command, nothing is run, and the failed opening clears
  // the visited state the first click set.
  RegisteredBrowser classOnly(nullptr);
  Click();
  EXPECT_TRUE(opening_.winExecuted.empty());
  EXPECT_FALSE(State().visited);
}

TEST_F(MoreLink, AFailedOpeningLosesTheVisitedColour) {
  Click();
  ASSERT_TRUE(State().visited);
  // Both routes fail, so the earlier visited state is dropped and the normal colour returns.
  opening_.shellResult = 2;
  opening_.winExecResult = 2;
  RegisteredBrowser browser("C:\\missing.exe \"%1\"");
  Click();
  EXPECT_FALSE(State().visited);
  EXPECT_GT(PixelsOf(forms::kLinkNormalColour), 0);
  EXPECT_EQ(PixelsOf(forms::kLinkVisitedColour), 0);
}

}  // namespace
}  // namespace tesvarov::testing
