// The keyboard after a message box: the box has no owner, so the system
// gives the activation back to no window of ours when it closes. The
// window that had it before the box gets it again, with the focus where it
// was.
#include <string>

#include "forms/message_box.h"
#include "shell/main_window.h"
#include "tests/shell/scripted_system.h"
#include "tests/support/test_paths.h"

namespace tesvarov::testing {
namespace {

using shell::kPickButton;

// A stand-in for the system's box that does what the real one leaves
// behind: another top-level window active and the keyboard taken from ours.
struct BoxTakingTheKeyboard {
  ScriptedMessageBoxes* boxes;
  HWND elsewhere = nullptr;

  static int Run(const forms::MessageBoxRequest& request, void* context) {
    auto* self = static_cast<BoxTakingTheKeyboard*>(context);
    self->boxes->shown.push_back(request);
    SetForegroundWindow(self->elsewhere);
    SetActiveWindow(self->elsewhere);
    const int answer = self->boxes->answers.empty() ? IDOK : self->boxes->answers.front();
    if (!self->boxes->answers.empty()) self->boxes->answers.pop_front();
    return answer;
  }
};

class KeyboardAfterBox : public MainWindowTest {
 public:
  void ExtractFromAModule() {
    dialogs_.picks = {JoinPath(FixturePath("module"), "one-group-x86.exe")};
    PostMessageA(Control(kPickButton), BM_CLICK, 0, 0);
  }
  void PressEscapeAndCancel() {
    boxes_.answers = {IDCANCEL};
    PostMessageA(Control(kPickButton), WM_KEYDOWN, VK_ESCAPE, 1);
  }

 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    elsewhere_ = CreateWindowExA(0, "Static", "elsewhere", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                 120, 80, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(elsewhere_, nullptr);
    stealer_ = {&boxes_, elsewhere_};
    forms::SetMessageBoxRunnerForTesting(BoxTakingTheKeyboard::Run, &stealer_);
    Pump();
  }
  void TearDown() override {
    if (elsewhere_ != nullptr) DestroyWindow(elsewhere_);
    MainWindowTest::TearDown();
  }
  // The user's place before the box: the main window active, the focus on
  // the button.
  void GiveTheButtonTheKeyboard() {
    SetForegroundWindow(Window());
    SetActiveWindow(Window());
    SetFocus(Control(kPickButton));
    Pump();
    ASSERT_EQ(GetActiveWindow(), Window());
    ASSERT_EQ(GetFocus(), Control(kPickButton));
  }

  HWND elsewhere_ = nullptr;
  BoxTakingTheKeyboard stealer_{};
};

TEST_F(KeyboardAfterBox, ReportAndCancelledConfirmationGiveTheKeyboardBack) {
  struct Box {
    const char* name;
    void (KeyboardAfterBox::*show)();
  };
  const Box shownBoxes[] = {
      {"the report after an extraction", &KeyboardAfterBox::ExtractFromAModule},
      {"the cancelled close confirmation", &KeyboardAfterBox::PressEscapeAndCancel},
  };
  for (const Box& box : shownBoxes) {
    SCOPED_TRACE(box.name);
    GiveTheButtonTheKeyboard();
    boxes_.shown.clear();
    (this->*box.show)();
    EXPECT_FALSE(Pump());
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(GetActiveWindow(), Window());
    EXPECT_EQ(GetFocus(), Control(kPickButton));
  }
  // The box itself is still the one without an owner, task-modal.
  EXPECT_EQ(boxes_.shown.back().style, static_cast<UINT>(MB_OKCANCEL | MB_TASKMODAL));
}

// A box shown while another window had the keyboard leaves it there: the
// main window does not take what it did not have.
TEST_F(KeyboardAfterBox, WindowThatWasNotActiveStaysInactive) {
  SetForegroundWindow(elsewhere_);
  SetActiveWindow(elsewhere_);
  Pump();
  ASSERT_EQ(GetActiveWindow(), elsewhere_);
  forms::ShowMessageBox("text", MB_OK);
  EXPECT_EQ(GetActiveWindow(), elsewhere_);
}

}  // namespace
}  // namespace tesvarov::testing
