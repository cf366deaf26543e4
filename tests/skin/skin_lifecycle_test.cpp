// Applying, applying again, removing, and the controls that come and go
// while the skin is applied.
#include "skin/skin.h"
#include "skin/skin_testing.h"
#include "tests/skin/skin_checks.h"

#include <vector>

namespace tesvarov::testing {
namespace {

using SkinLifecycleTest = SkinnedWindowTest;

// The pixels of a control's whole window rectangle, frame included.
std::vector<COLORREF> PixelsOf(const WindowCapture& capture, HWND control) {
  // Reads row by row over the control's window size, so two vectors are equal only when every
  // pixel matches at the same place.
  RECT area{};
  GetWindowRect(control, &area);
  std::vector<COLORREF> pixels;
  for (int y = 0; y < area.bottom - area.top; ++y) {
    for (int x = 0; x < area.right - area.left; ++x)
      pixels.push_back(capture.AtWindow(control, x, y));
  }
  return pixels;
}

TEST_F(SkinLifecycleTest, AnotherNumberGivesEveryControlItsClassicLookBack) {
  // Scheme 0 gives the classic look that the removal is compared against.
  ApplyAndShow(0);
  const WindowCapture classic = Capture();
  SaveCapture(classic, "test-window-classic");

  ASSERT_EQ(skin::ApplyControlSkin(skin::kSchemeOliveGreen), 1);
  PumpMessages(200);
  // Proves the skin took hold before it is removed.
  ASSERT_EQ(Capture().AtClient(test->pickButton, 60, 1), kOliveOutline);
  EXPECT_GT(skin::SkinnedControlCount(), 0U);
  EXPECT_TRUE(skin::IsCreationHookInstalled());

  // An unknown number such as 7 returns 0 and removes the skin: no controls are held, the creation
  // hook is gone, and each listed control paints exactly as in the classic capture.
  EXPECT_EQ(skin::ApplyControlSkin(7), 0);
  PumpMessages(200);
  const WindowCapture removed = Capture();
  SaveCapture(removed, "test-window-skin-removed");
  EXPECT_EQ(skin::SkinnedControlCount(), 0U);
  EXPECT_FALSE(skin::IsCreationHookInstalled());
  for (HWND control : {test->pickButton, test->hintGroup, test->captionGroup, test->readOnlyEdit,
                       test->dropDownList, test->spin, test->checkBox}) {
    // Checks control by control both that the skin let go and that the pixels match.
    EXPECT_FALSE(skin::IsSkinned(control));
    EXPECT_TRUE(PixelsOf(removed, control) == PixelsOf(classic, control))
        << "control at " << control << " does not look as before the skin";
  }
  // A control made now keeps its own look: the hook is gone.
  HWND later = test->AddControl(L"Button", L"Later", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 250,
                                270, 80, 30);
  EXPECT_FALSE(skin::IsSkinned(later));
}

TEST_F(SkinLifecycleTest, ApplyingAgainOrAnotherSchemeFirstIsHarmless) {
  ApplyAndShow(skin::kSchemeOliveGreen);
  const std::size_t controls = skin::SkinnedControlCount();
  const WindowCapture once = Capture();

  ApplyAndShow(skin::kSchemeOliveGreen);
  // Applying the same scheme again adds no controls, and a detour through silver gives back pixels
  // equal to the first olive capture.
  EXPECT_EQ(skin::SkinnedControlCount(), controls);
  const WindowCapture twice = Capture();
  ApplyAndShow(skin::kSchemeSilver);
  ApplyAndShow(skin::kSchemeOliveGreen);
  EXPECT_EQ(skin::SkinnedControlCount(), controls);
  const WindowCapture afterSilver = Capture();
  for (HWND control : {test->pickButton, test->hintGroup, test->dropDownList, test->spin}) {
    EXPECT_TRUE(PixelsOf(twice, control) == PixelsOf(once, control));
    EXPECT_TRUE(PixelsOf(afterSilver, control) == PixelsOf(once, control));
  }
  EXPECT_EQ(once.AtClient(test->pickButton, 60, 1), kOliveOutline);
}

TEST_F(SkinLifecycleTest, ControlsCreatedAfterApplyingAreTakenOverAtCreation) {
  ApplyAndShow(skin::kSchemeOliveGreen);
  // Taken before the new controls are created: the creation hook takes over the Button and the
  // Edit, but the Static is not a skinned kind, so the count grows by exactly 2.
  const std::size_t before = skin::SkinnedControlCount();
  HWND button = test->AddControl(L"Button", L"Later", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 250,
                                 270, 80, 30);
  HWND edit = test->AddControl(L"Edit", L"later", WS_CHILD | WS_VISIBLE, 340, 280, 100, 22,
                               WS_EX_CLIENTEDGE);
  HWND label = test->AddControl(L"Static", L"label", WS_CHILD | WS_VISIBLE, 250, 305, 60, 16);
  EXPECT_TRUE(skin::IsSkinned(button));
  EXPECT_TRUE(skin::IsSkinned(edit));
  EXPECT_FALSE(skin::IsSkinned(label));
  EXPECT_EQ(skin::SkinnedControlCount(), before + 2);
  const WindowCapture capture = Capture();
  EXPECT_COLOUR(capture.AtClient(button, 40, 1), kOliveOutline);
  // In window coordinates, x = 0 is the edit's outer frame.
  EXPECT_COLOUR(capture.AtWindow(edit, 0, 11), kOliveFrame);
}

// Owner-drawn and bitmap buttons, a simple combo, a list box, a static and the IP-address fields
// are passed over; each control in the second list is taken over.
TEST_F(SkinLifecycleTest, KindsOutsideTheListAreLeftAlone) {
  ApplyAndShow(skin::kSchemeOliveGreen);
  for (HWND control : {test->ownerDrawnButton, test->bitmapButton, test->simpleCombo, test->listBox,
                       test->noticeLabel}) {
    EXPECT_FALSE(skin::IsSkinned(control)) << control;
  }
  // The fields inside an IP-address control keep their own look too.
  for (HWND field = GetWindow(test->ipAddress, GW_CHILD); field != nullptr;
       field = GetWindow(field, GW_HWNDNEXT)) {
    EXPECT_FALSE(skin::IsSkinned(field));
  }
  for (HWND control : {test->pickButton, test->hintGroup, test->captionGroup, test->edit,
                       test->readOnlyEdit, test->spin, test->dropDownList, test->dropDownCombo,
                       test->checkBox, test->radioButton, test->pushLikeCheckBox}) {
    EXPECT_TRUE(skin::IsSkinned(control)) << control;
  }
}

TEST_F(SkinLifecycleTest, DestroyedControlIsForgotten) {
  ApplyAndShow(skin::kSchemeOliveGreen);
  const std::size_t before = skin::SkinnedControlCount();
  HWND button = test->pickButton;
  DestroyWindow(button);
  // The fixture's field is cleared because the handle no longer names a window.
  test->pickButton = nullptr;
  EXPECT_FALSE(skin::IsSkinned(button));
  // Destroying the control removes exactly one entry.
  EXPECT_EQ(skin::SkinnedControlCount(), before - 1);
}

}  // namespace
}  // namespace tesvarov::testing
