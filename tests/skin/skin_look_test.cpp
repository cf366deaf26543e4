// The olive-green look of each skinned kind, from captures of real windows.
#include "skin/skin.h"
#include "tests/skin/skin_checks.h"

namespace tesvarov::testing {
namespace {

using SkinLookTest = SkinnedWindowTest;

TEST_F(SkinLookTest, PushButtonHasRingBevelledOutlineNormalBandAndFace) {
  ApplyAndShow(skin::kSchemeOliveGreen);
  const WindowCapture capture = Capture();
  SaveCapture(capture, "test-window-olive");
  HWND button = test->pickButton;
  const int middle = 60;
  // Row 0 and column 0 stay the button-face colour: a one-pixel ring around the outline.
  EXPECT_COLOUR(capture.AtClient(button, middle, 0), GetSysColor(COLOR_BTNFACE));
  EXPECT_COLOUR(capture.AtClient(button, 0, 24), GetSysColor(COLOR_BTNFACE));
  // The outline runs one pixel in on each side, so its far sides sit at x = 118 and y = 46.
  EXPECT_COLOUR(capture.AtClient(button, middle, 1), kOliveOutline);
  EXPECT_COLOUR(capture.AtClient(button, middle, 46), kOliveOutline);
  EXPECT_COLOUR(capture.AtClient(button, 1, 24), kOliveOutline);
  EXPECT_COLOUR(capture.AtClient(button, 118, 24), kOliveOutline);
  // Bevelled: the corner pixels of the outline are left out.
  for (const POINT corner : {POINT{1, 1}, POINT{118, 1}, POINT{1, 46}, POINT{118, 46}}) {
    EXPECT_COLOUR(capture.AtClient(button, corner.x, corner.y), GetSysColor(COLOR_BTNFACE));
  }
  // The outline is present next to each cut corner, so exactly one pixel is cut at each.
  EXPECT_COLOUR(capture.AtClient(button, 2, 1), kOliveOutline);
  EXPECT_COLOUR(capture.AtClient(button, 1, 2), kOliveOutline);
  // The band, white at the top to (226,223,214) at the bottom, and the face.
  EXPECT_COLOUR(capture.AtClient(button, middle, 2), RGB(255, 255, 255));
  EXPECT_COLOUR(capture.AtClient(button, middle, 45), RGB(226, 223, 214));
  // The face inside the band is a gradient too: at x = 8 it goes from (252,252,251) near the top
  // to (236,225,201) near the bottom.
  EXPECT_COLOUR(capture.AtClient(button, 8, 4), RGB(252, 252, 251));
  EXPECT_COLOUR(capture.AtClient(button, 8, 43), RGB(236, 225, 201));
}

TEST_F(SkinLookTest, PushButtonBandTurnsOrangeUnderTheMouseAndBack) {
  ApplyAndShow(skin::kSchemeOliveGreen);
  MoveMouseTo(test->pickButton, 60, 24);
  const WindowCapture hot = Capture();
  SaveCapture(hot, "test-window-hot-button");
  // Under the pointer, the band's bottom row turns orange and its top row a pale orange.
  EXPECT_COLOUR(hot.AtClient(test->pickButton, 60, 45), RGB(229, 151, 0));
  EXPECT_COLOUR(hot.AtClient(test->pickButton, 60, 2), RGB(255, 240, 207));
  MoveMouseAway();
  // Moving the pointer away restores the normal band colour.
  EXPECT_COLOUR(Capture().AtClient(test->pickButton, 60, 45), RGB(226, 223, 214));
}

TEST_F(SkinLookTest, PressedButtonIsFlatAndItsCaptionMovesOnePixel) {
  ApplyAndShow(skin::kSchemeOliveGreen);
  HWND button = test->pickButton;
  // Inside the focus rectangle, which the press may bring along the face's edge.
  const RECT face{6, 6, 114, 42};
  // The caption's bounds before any press, for comparing with the pressed capture.
  const RECT normalText = DarkPixelBounds(Capture(), button, face);
  ASSERT_LT(normalText.left, normalText.right) << "no caption seen";

  MoveMouseTo(button, 60, 24);
  INPUT press{};
  press.type = INPUT_MOUSE;
  press.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  // Only the button-down is sent, so the capture shows the pressed look.
  SendInput(1, &press, sizeof(press));
  PumpMessages(150);
  const WindowCapture pressed = Capture();
  SaveCapture(pressed, "test-window-pressed-button");
  press.mi.dwFlags = MOUSEEVENTF_LEFTUP;
  MoveMouseAway();  // released outside: no click
  SendInput(1, &press, sizeof(press));
  PumpMessages(100);

  // Pressed, the band is gone: the top, bottom and left of the face show one flat colour, while
  // the outline stays.
  EXPECT_COLOUR(pressed.AtClient(button, 8, 6), RGB(239, 227, 206));
  EXPECT_COLOUR(pressed.AtClient(button, 8, 40), RGB(239, 227, 206));
  EXPECT_COLOUR(pressed.AtClient(button, 2, 24), RGB(239, 227, 206));
  EXPECT_COLOUR(pressed.AtClient(button, 60, 1), kOliveOutline);
  const RECT pressedText = DarkPixelBounds(pressed, button, face);
  // The caption shifts exactly one pixel right and down on all four sides.
  EXPECT_EQ(pressedText.left, normalText.left + 1);
  EXPECT_EQ(pressedText.top, normalText.top + 1);
  EXPECT_EQ(pressedText.right, normalText.right + 1);
  EXPECT_EQ(pressedText.bottom, normalText.bottom + 1);
}

TEST_F(SkinLookTest, FocusedButtonHasOrangeBandAndFocusRectangle) {
  ApplyAndShow(skin::kSchemeOliveGreen);
  SetFocus(test->pickButton);
  // Clears the hide-focus state so the focus rectangle is drawn without any keyboard use.
  SendMessageW(test->window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
  const WindowCapture capture = Capture();
  EXPECT_COLOUR(capture.AtClient(test->pickButton, 60, 45), RGB(229, 151, 0));
  // The dotted focus rectangle runs along the face's edge.
  int dark = 0;
  // Row 4 runs along the face's edge, and pixels with red and green under 100 are the dots; more
  // than 20 of the 112 must be dark.
  for (int x = 4; x < 116; ++x) {
    const COLORREF colour = capture.AtClient(test->pickButton, x, 4);
    if (GetRValue(colour) < 100 && GetGValue(colour) < 100) ++dark;
  }
  EXPECT_GT(dark, 20);
}

TEST_F(SkinLookTest, DisabledButtonHasPaleFaceGreyOutlineAndGreyCaption) {
  ApplyAndShow(skin::kSchemeOliveGreen);
  EnableWindow(test->pickButton, FALSE);
  const WindowCapture capture = Capture();
  SaveCapture(capture, "test-window-disabled-button");
  // Disabled, the outline takes the darkened button face, and the band and the face share one pale
  // colour.
  EXPECT_COLOUR(capture.AtClient(test->pickButton, 60, 1), DarkenedButtonFace());
  EXPECT_COLOUR(capture.AtClient(test->pickButton, 8, 6), RGB(245, 244, 234));
  EXPECT_COLOUR(capture.AtClient(test->pickButton, 60, 2), RGB(245, 244, 234));
  // Counts caption pixels by exact colour inside the ring and outline; more than 10 means the text
  // is greyed.
  int captionPixels = 0;
  for (int y = 4; y < 44; ++y) {
    for (int x = 4; x < 116; ++x) {
      if (capture.AtClient(test->pickButton, x, y) == RGB(165, 162, 148)) ++captionPixels;
    }
  }
  EXPECT_GT(captionPixels, 10);
}

TEST_F(SkinLookTest, GroupBoxFrameIsBevelledAndBrokenWhereTheCaptionStands) {
  ApplyAndShow(skin::kSchemeOliveGreen);
  const WindowCapture capture = Capture();
  for (HWND group : {test->hintGroup, test->captionGroup}) {
    RECT client{};
    GetClientRect(group, &client);
    // The top line is the first frame-coloured row found 20 pixels from the right edge, where no
    // caption stands; it must lie below row 0 and above row 12.
    int top = -1;
    for (int y = 0; y < client.bottom && top < 0; ++y) {
      if (capture.AtClient(group, client.right - 20, y) == kGroupFrame) top = y;
    }
    ASSERT_GT(top, 0) << "no top line";
    EXPECT_LT(top, 12);
    // The bottom, left and right edges carry the frame colour at their midpoints.
    EXPECT_COLOUR(capture.AtClient(group, client.right / 2, client.bottom - 1), kGroupFrame);
    EXPECT_COLOUR(capture.AtClient(group, 0, client.bottom / 2), kGroupFrame);
    EXPECT_COLOUR(capture.AtClient(group, client.right - 1, client.bottom / 2), kGroupFrame);
    // The bottom-left and top-right corners do not carry it, because the frame is bevelled.
    EXPECT_NE(capture.AtClient(group, 0, client.bottom - 1), kGroupFrame);
    EXPECT_NE(capture.AtClient(group, client.right - 1, top), kGroupFrame);
  }
  // "Options" stands on the top line from x = 8: no frame there.
  int framePixels = 0;
  int top = -1;
  // Finds the top line at x = 200, beyond the caption.
  for (int y = 0; y < 20 && top < 0; ++y) {
    if (capture.AtClient(test->captionGroup, 200, y) == kGroupFrame) top = y;
  }
  for (int x = 8; x < 40; ++x) {
    if (capture.AtClient(test->captionGroup, x, top) == kGroupFrame) ++framePixels;
  }
  EXPECT_EQ(framePixels, 0);
  // Left of the caption, at x = 3, the top line is drawn.
  EXPECT_COLOUR(capture.AtClient(test->captionGroup, 3, top), kGroupFrame);
}

TEST_F(SkinLookTest, EditBoxesHaveOliveOuterAndFieldColouredInnerFrames) {
  ApplyAndShow(skin::kSchemeOliveGreen);
  EnableWindow(test->dropDownCombo, FALSE);
  const WindowCapture capture = Capture();
  // In window coordinates, the points at x = 0, y = 0 and x = 119 are the edit's outer frame, and
  // x = 1 is the inner frame in the field colour.
  EXPECT_COLOUR(capture.AtWindow(test->edit, 0, 11), kOliveFrame);
  EXPECT_COLOUR(capture.AtWindow(test->edit, 60, 0), kOliveFrame);
  EXPECT_COLOUR(capture.AtWindow(test->edit, 119, 11), kOliveFrame);
  EXPECT_COLOUR(capture.AtWindow(test->edit, 1, 11), GetSysColor(COLOR_WINDOW));
  EXPECT_COLOUR(capture.AtWindow(test->readOnlyEdit, 0, 11), kOliveFrame);
  // A read-only edit's inner frame takes the button-face colour instead.
  EXPECT_COLOUR(capture.AtWindow(test->readOnlyEdit, 1, 11), GetSysColor(COLOR_BTNFACE));
  // The drop-down combo, disabled above, shows the darkened button face as its outer frame.
  EXPECT_COLOUR(capture.AtClient(test->dropDownCombo, 0, 5), DarkenedButtonFace());
  EXPECT_COLOUR(capture.AtClient(test->dropDownCombo, 1, 5), GetSysColor(COLOR_BTNFACE));
}

TEST_F(SkinLookTest, ComboBoxHasOliveFrameAndOliveDropDownButton) {
  ApplyAndShow(skin::kSchemeOliveGreen);
  const WindowCapture capture = Capture();
  SaveCapture(capture, "test-window-combo");
  HWND combo = test->dropDownList;
  COMBOBOXINFO info{};
  info.cbSize = sizeof(info);
  ASSERT_TRUE(GetComboBoxInfo(combo, &info));
  RECT client{};
  GetClientRect(combo, &client);
  // The frame is at x = 0 and on the bottom row, and the field colour at x = 1.
  EXPECT_COLOUR(capture.AtClient(combo, 0, client.bottom / 2), kOliveFrame);
  EXPECT_COLOUR(capture.AtClient(combo, 20, client.bottom - 1), kOliveFrame);
  EXPECT_COLOUR(capture.AtClient(combo, 1, client.bottom / 2), GetSysColor(COLOR_WINDOW));
  // The drop-down button's place is read from GetComboBoxInfo rather than assumed.
  const RECT button = info.rcButton;
  const int middleY = (button.top + button.bottom) / 2;
  EXPECT_COLOUR(capture.AtClient(combo, button.left, middleY), kOliveArrowBorder);
  EXPECT_COLOUR(capture.AtClient(combo, button.left + 1, button.top + 1), RGB(182, 196, 161));
  // More than 3 pure white pixels inside the button rectangle stand for the arrow.
  int white = 0;
  for (int y = button.top; y < button.bottom; ++y) {
    for (int x = button.left; x < button.right; ++x) {
      if (capture.AtClient(combo, x, y) == RGB(255, 255, 255)) ++white;
    }
  }
  EXPECT_GT(white, 3) << "no white arrow";
  // Enabled, the drop-down combo has the olive frame, unlike its disabled look in the edit test.
  EXPECT_COLOUR(capture.AtClient(test->dropDownCombo, 0, 5), kOliveFrame);
}

TEST_F(SkinLookTest, SpinControlHasOliveBackgroundAndArrowButtons) {
  ApplyAndShow(skin::kSchemeOliveGreen);
  const WindowCapture capture = Capture();
  // The control chooses its own width: corners from its client rectangle.
  RECT client{};
  GetClientRect(test->spin, &client);
  // The outer frame is at (0,6) and at the bottom-right corner, the arrow-button border at x = 1
  // on rows 6 and 18, and the button fill at (2,2).
  EXPECT_COLOUR(capture.AtClient(test->spin, 0, 6), kOliveFrame);
  EXPECT_COLOUR(capture.AtClient(test->spin, client.right - 1, client.bottom - 1), kOliveFrame);
  EXPECT_COLOUR(capture.AtClient(test->spin, 1, 6), kOliveArrowBorder);
  EXPECT_COLOUR(capture.AtClient(test->spin, 1, 18), kOliveArrowBorder);
  EXPECT_COLOUR(capture.AtClient(test->spin, 2, 2), RGB(182, 196, 161));
}

TEST_F(SkinLookTest, CheckBoxesAndRadioButtonsLookTheSameInEveryScheme) {
  // Holds one vector per scheme, 1 to 3, each with 40 by 20 pixels of the check box followed by
  // the same of the radio button: 800 each, 1600 in all.
  std::vector<COLORREF> looks[3];
  for (int scheme = 1; scheme <= 3; ++scheme) {
    ApplyAndShow(scheme);
    const WindowCapture capture = Capture();
    for (HWND control : {test->checkBox, test->radioButton}) {
      for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 40; ++x) looks[scheme - 1].push_back(capture.AtClient(control, x, y));
      }
    }
  }
  // Equal vectors mean the scheme changes nothing in either control.
  EXPECT_EQ(looks[0], looks[1]);
  EXPECT_EQ(looks[2], looks[1]);
  // Both are checked: the tick and the dot are green.
  EXPECT_NE(std::count(looks[1].begin(), looks[1].begin() + 800, RGB(33, 161, 33)), 0);
  // The first 800 entries hold the check box's tick and the rest the radio button's dot; each part
  // must contain the green.
  EXPECT_NE(std::count(looks[1].begin() + 800, looks[1].end(), RGB(33, 161, 33)), 0);
}

TEST_F(SkinLookTest, CheckedPushLikeCheckBoxIsDrawnAsAPressedButton) {
  ApplyAndShow(skin::kSchemeOliveGreen);
  // Checking it by message rather than by click still gives the pressed look.
  SendMessageW(test->pushLikeCheckBox, BM_SETCHECK, BST_CHECKED, 0);
  const WindowCapture capture = Capture();
  EXPECT_COLOUR(capture.AtClient(test->pushLikeCheckBox, 45, 1), kOliveOutline);
  // (239,227,206) is the same flat face that the pressed push button shows.
  EXPECT_COLOUR(capture.AtClient(test->pushLikeCheckBox, 6, 6), RGB(239, 227, 206));
}

// The expected colours for one scheme: the push-button outline, the outer frame shared by the
// edit, the combo and the spin, and the bottom band row of a focused button.
struct SchemeLook {
  int scheme;
  COLORREF outline;
  COLORREF frame;
  COLORREF focusedBandBottom;
};

class SchemeLookTest : public SkinnedWindowTest,
                       public ::testing::WithParamInterface<SchemeLook> {};

TEST_P(SchemeLookTest, OutlineFrameAndFocusedBandFollowTheScheme) {
  const SchemeLook look = GetParam();
  ApplyAndShow(look.scheme);
  WindowCapture capture = Capture();
  EXPECT_COLOUR(capture.AtClient(test->pickButton, 60, 1), look.outline);
  EXPECT_COLOUR(capture.AtWindow(test->edit, 0, 11), look.frame);
  EXPECT_COLOUR(capture.AtClient(test->dropDownList, 0, 5), look.frame);
  EXPECT_COLOUR(capture.AtClient(test->spin, 0, 6), look.frame);
  // The group-box frame keeps one colour whatever the scheme.
  EXPECT_COLOUR(capture.AtClient(test->captionGroup, 0, 30), kGroupFrame);
  SetFocus(test->pickButton);
  capture = Capture();
  EXPECT_COLOUR(capture.AtClient(test->pickButton, 60, 45), look.focusedBandBottom);
}

// Scheme 2 expects the olive constants and the orange band, while schemes 1 and 3 share the
// focused band (105,130,238).
INSTANTIATE_TEST_SUITE_P(
    AllSchemes, SchemeLookTest,
    ::testing::Values(SchemeLook{1, RGB(0, 60, 115), RGB(123, 158, 189), RGB(105, 130, 238)},
                      SchemeLook{2, RGB(55, 98, 6), RGB(164, 185, 127), RGB(229, 151, 0)},
                      SchemeLook{3, RGB(0, 60, 116), RGB(198, 197, 215), RGB(105, 130, 238)}));

}  // namespace
}  // namespace tesvarov::testing
