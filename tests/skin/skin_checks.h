// Shared steps of the skin tests: applying the skin to a shown test
// window, moving the mouse, comparing colours.
#pragma once

#include "tests/skin/skin_test_window.h"
#include "tests/skin/window_capture.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

namespace tesvarov::testing {

inline constexpr COLORREF kOliveOutline = RGB(55, 98, 6);
inline constexpr COLORREF kOliveFrame = RGB(164, 185, 127);
inline constexpr COLORREF kGroupFrame = RGB(191, 184, 191);
inline constexpr COLORREF kOliveArrowBorder = RGB(142, 153, 125);

#define EXPECT_COLOUR(actual, expected) \
  EXPECT_EQ(ColourText(actual), ColourText(expected)) << #actual

// The button-face colour darkened by 0x20 in each channel.
COLORREF DarkenedButtonFace();

// Moves the real mouse pointer to a point of a control.
void MoveMouseTo(HWND control, int x, int y);
void MoveMouseAway();

// Saves a capture under the skin tests' output folder, to be looked at.
void SaveCapture(const WindowCapture& capture, const std::string& name);

// The smallest rectangle around the dark (text) pixels of `area`, in the
// control's client coordinates.
RECT DarkPixelBounds(const WindowCapture& capture, HWND control, const RECT& area);

// A test window built before the skin is applied, then shown, as the
// program does with its main window.
class SkinnedWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  void ApplyAndShow(int scheme);
  WindowCapture Capture() const;

  std::unique_ptr<SkinTestWindow> test;
};

}  // namespace tesvarov::testing
