// Taken-over controls keep their own behaviour: the mouse, the keyboard,
// their text and their enabling work as without the skin.
#include "skin/skin.h"
#include "skin/skin_testing.h"
#include "tests/skin/skin_checks.h"

#include <string>

namespace tesvarov::testing {
namespace {

using SkinBehaviourTest = SkinnedWindowTest;

// Sends one real button event at the pointer's current place and pumps, so the control handles it
// before the caller checks.
void SendMouseButton(DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  SendInput(1, &input, sizeof(input));
  PumpMessages(100);
}

// The down and the up are sent and pumped apart, so the control sees a press and then a release
// over itself.
void ClickAt(HWND control, int x, int y) {
  MoveMouseTo(control, x, y);
  SendMouseButton(MOUSEEVENTF_LEFTDOWN);
  SendMouseButton(MOUSEEVENTF_LEFTUP);
}

std::wstring TextOf(HWND window) {
  wchar_t text[128] = {};
  GetWindowTextW(window, text, 128);
  return text;
}

TEST_F(SkinBehaviourTest, ButtonsClickAndToggleWithTheMouseAndTheKeyboard) {
  ApplyAndShow(skin::kSchemeOliveGreen);
  ASSERT_TRUE(skin::IsSkinned(test->pickButton));
  // Emptied so only the clicks made in this test are counted.
  ClickedButtons().clear();

  ClickAt(test->pickButton, 60, 24);
  ASSERT_EQ(ClickedButtons(), std::vector<HWND>{test->pickButton});
  EXPECT_EQ(GetFocus(), test->pickButton) << "a click gives the button the focus";

  // Space on the focused button clicks it too.
  SendMessageW(test->pickButton, WM_KEYDOWN, VK_SPACE, 0);
  // The lParam holds a repeat count of 1 with the previous-state and transition bits set, as a
  // real key release carries.
  SendMessageW(test->pickButton, WM_KEYUP, VK_SPACE, static_cast<LPARAM>(0xC0000001U));
  PumpMessages(50);
  EXPECT_EQ(ClickedButtons().size(), 2U);

  // The check box starts checked: the first click clears it and the second sets it again.
  ClickAt(test->checkBox, 6, 10);
  EXPECT_EQ(SendMessageW(test->checkBox, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  ClickAt(test->checkBox, 6, 10);
  EXPECT_EQ(SendMessageW(test->checkBox, BM_GETCHECK, 0, 0), BST_CHECKED);
  // The push-like check box starts unchecked, so one click checks it.
  ClickAt(test->pushLikeCheckBox, 45, 20);
  EXPECT_EQ(SendMessageW(test->pushLikeCheckBox, BM_GETCHECK, 0, 0), BST_CHECKED);
  // Leaves no control hot for the next test.
  MoveMouseAway();
}

TEST_F(SkinBehaviourTest, DisabledButtonTakesNoClick) {
  ApplyAndShow(skin::kSchemeOliveGreen);
  EnableWindow(test->pickButton, FALSE);
  ClickedButtons().clear();
  ClickAt(test->pickButton, 60, 24);
  // A disabled button sends no click, and enabling it again brings clicks back.
  EXPECT_TRUE(ClickedButtons().empty());
  EXPECT_FALSE(IsWindowEnabled(test->pickButton));
  EnableWindow(test->pickButton, TRUE);
  ClickAt(test->pickButton, 60, 24);
  EXPECT_EQ(ClickedButtons().size(), 1U);
  MoveMouseAway();
}

TEST_F(SkinBehaviourTest, EditTakesTypedTextAndShowsNewCaptions) {
  ApplyAndShow(skin::kSchemeOliveGreen);
  ASSERT_TRUE(skin::IsSkinned(test->edit));
  SetWindowTextW(test->edit, L"");
  SetFocus(test->edit);
  for (const wchar_t character : std::wstring(L"olive")) {
    SendMessageW(test->edit, WM_CHAR, character, 1);
  }
  EXPECT_EQ(TextOf(test->edit), L"olive");
  // A read-only edit drops the typed character and keeps its text.
  SendMessageW(test->readOnlyEdit, WM_CHAR, L'x', 1);
  EXPECT_EQ(TextOf(test->readOnlyEdit), L"read only");

  // A new caption is what the button then shows: its text moves.
  const RECT face{6, 6, 114, 42};
  const RECT before = DarkPixelBounds(Capture(), test->pickButton, face);
  SetWindowTextW(test->pickButton, L"Go");
  EXPECT_EQ(TextOf(test->pickButton), L"Go");
  const RECT after = DarkPixelBounds(Capture(), test->pickButton, face);
  ASSERT_LT(after.left, after.right) << "no caption seen";
  // "Go" is shorter than the first caption, so the repainted caption must have a narrower
  // dark-pixel span.
  EXPECT_LT(after.right - after.left, before.right - before.left);
}

TEST_F(SkinBehaviourTest, ComboBoxStillChangesItsSelection) {
  ApplyAndShow(skin::kSchemeOliveGreen);
  ASSERT_TRUE(skin::IsSkinned(test->dropDownList));
  SetFocus(test->dropDownList);
  // One Down on the focused, closed list moves the selection to index 1.
  SendMessageW(test->dropDownList, WM_KEYDOWN, VK_DOWN, 0);
  PumpMessages(50);
  EXPECT_EQ(SendMessageW(test->dropDownList, CB_GETCURSEL, 0, 0), 1);
}

}  // namespace
}  // namespace tesvarov::testing
