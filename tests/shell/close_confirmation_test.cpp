/*
 * Tests the main window's quit confirmation through the MainWindowTest fixture, whose scripted
 * boxes_ queue answers and record each box shown. Every close request shows one task-modal
 * OK/Cancel box with the quit text: Esc on the button or the window, the close box, Alt+F4,
 * WM_CLOSE, or a log-off query. Cancel keeps the window, and OK destroys it with exit code 0.
 * These tests expect Pump to report false while the window stays and true after a confirmed
 * WM_CLOSE.
 */
#include <string>

#include "shell/main_window.h"
#include "shell/program_texts.h"
#include "tests/shell/scripted_system.h"

namespace tesvarov::testing {
namespace {

using shell::kPickButton;

class CloseConfirmation : public MainWindowTest {
 protected:
  // Clears the keyboard state, so modifier keys set by one test do not leak into the next.
  void TearDown() override {
    SetKeys({});
    MainWindowTest::TearDown();
  }
  // Which of Ctrl, Shift and Alt the thread sees held down.
  static void SetKeys(std::initializer_list<int> down) {
    // Indexes are virtual-key codes, and the high bit 0x80 marks a key as held down.
    BYTE keys[256] = {};
    for (int key : down) keys[key] = 0x80;
    SetKeyboardState(keys);
  }
  void PressEscapeOn(HWND target) {
    // An lParam of 1 is a repeat count of one.
    PostMessageA(target, WM_KEYDOWN, VK_ESCAPE, 1);
    Pump();
  }
  void ExpectAskedOnce() {
    ASSERT_EQ(boxes_.shown.size(), 1u);
    const forms::MessageBoxRequest& box = boxes_.shown[0];
    EXPECT_EQ(box.text, shell::kConfirmQuitText);
    EXPECT_EQ(box.title, "\xD0\xC5\xCF\xA2\xA3\xBA");  // "信息："
    EXPECT_EQ(box.style, static_cast<UINT>(MB_OKCANCEL | MB_TASKMODAL));
  }
};

// boxes_ is cleared and refilled for each request, because one window serves every request in the
// loop and each must ask exactly once.
TEST_F(CloseConfirmation, EveryCloseRequestAsksAndCancelKeepsTheWindow) {
  struct Request {
    const char* name;
    void (*send)(HWND window, HWND button);
  };
  const Request requests[] = {
      {"Esc on the button",
       [](HWND, HWND button) { PostMessageA(button, WM_KEYDOWN, VK_ESCAPE, 1); }},
      {"Esc on the window",
       [](HWND window, HWND) { PostMessageA(window, WM_KEYDOWN, VK_ESCAPE, 1); }},
      {"close box", [](HWND window, HWND) { PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0); }},
      {"Alt+F4",
       [](HWND window, HWND) { PostMessageA(window, WM_SYSKEYDOWN, VK_F4, (1 << 29) | 1); }},
  };
  for (const Request& request : requests) {
    SCOPED_TRACE(request.name);
    boxes_.shown.clear();
    boxes_.answers = {IDCANCEL};
    request.send(Window(), Control(kPickButton));
    // Alt+F4 is posted as WM_SYSKEYDOWN with bit 29 set, the flag for Alt held.
    EXPECT_FALSE(Pump());
    ExpectAskedOnce();
    EXPECT_TRUE(IsWindow(Window()));
    EXPECT_TRUE(IsWindowVisible(Window()));
  }
}

// After OK, the system window is gone and the window object has dropped its handle.
TEST_F(CloseConfirmation, OkEndsTheProgramWithExitCodeZero) {
  HWND window = Window();
  boxes_.answers = {IDOK};
  PressEscapeOn(Control(kPickButton));
  ExpectAskedOnce();
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(window_->Window(), nullptr);
  EXPECT_EQ(exitCode_, 0);
}

// An answer of 0 stands for a box that was not shown. It is taken as OK, so WM_CLOSE closes the
// window.
TEST_F(CloseConfirmation, NoBoxShownCountsAsOk) {
  HWND window = Window();
  boxes_.answers = {0};
  PostMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_TRUE(Pump());
  EXPECT_FALSE(IsWindow(window));
}

// Esc with Ctrl or Shift, or Esc sent as a system key with Alt held, must show no box and keep the
// window.
TEST_F(CloseConfirmation, EscWithCtrlShiftOrAltDoesNotAsk) {
  for (int modifier : {VK_CONTROL, VK_SHIFT}) {
    SetKeys({modifier});
    PressEscapeOn(Control(kPickButton));
  }
  SetKeys({VK_MENU});
  PostMessageA(Control(kPickButton), WM_SYSKEYDOWN, VK_ESCAPE, (1 << 29) | 1);
  Pump();
  EXPECT_TRUE(boxes_.shown.empty());
  EXPECT_TRUE(IsWindow(Window()));
}

// SendMessage returns the window's answer to the query directly: FALSE refuses the log-off after
// Cancel, and TRUE allows it after OK.
TEST_F(CloseConfirmation, LogOffQueryAsksAndIsRefusedOnCancel) {
  boxes_.answers = {IDCANCEL, IDOK};
  EXPECT_EQ(SendMessageA(Window(), WM_QUERYENDSESSION, 0, static_cast<LPARAM>(ENDSESSION_LOGOFF)),
            FALSE);
  EXPECT_EQ(SendMessageA(Window(), WM_QUERYENDSESSION, 0, static_cast<LPARAM>(ENDSESSION_LOGOFF)),
            TRUE);
  EXPECT_EQ(boxes_.shown.size(), 2u);
  // The query itself closes nothing.
  EXPECT_FALSE(Pump());
  EXPECT_TRUE(IsWindow(Window()));
}

}  // namespace
}  // namespace tesvarov::testing
