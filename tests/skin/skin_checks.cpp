/*
 * Shared steps for the skin tests. SetUp parks the pointer off the window before creating the test
 * window, ApplyAndShow skins the window and shows it, and Capture repaints before reading pixels.
 * TearDown takes the skin off before the window goes. The mouse helpers drive the real pointer
 * through SendInput and pump, so the controls handle each move.
 */
#include "tests/skin/skin_checks.h"

#include "skin/skin.h"
#include "tests/support/test_paths.h"

namespace tesvarov::testing {

COLORREF DarkenedButtonFace() {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  return RGB(GetRValue(face) - 0x20, GetGValue(face) - 0x20, GetBValue(face) - 0x20);
}

void MoveMouseTo(HWND control, int x, int y) {
  POINT point{x, y};
  ClientToScreen(control, &point);
  INPUT input{};
  input.type = INPUT_MOUSE;
  // Absolute input runs from 0 to 65535 across the primary screen, and adding half a unit lands in
  // a pixel's middle. For example, x = 960 on a 1920-wide screen gives (960·65536+32768)/1920 =
  // 32785.
  input.mi.dx = (point.x * 65536 + 32768) / GetSystemMetrics(SM_CXSCREEN);
  input.mi.dy = (point.y * 65536 + 32768) / GetSystemMetrics(SM_CYSCREEN);
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &input, sizeof(input));
  PumpMessages(150);
}

void MoveMouseAway() {
  INPUT input{};
  input.type = INPUT_MOUSE;
  // The bottom-right corner of the primary screen in absolute units.
  input.mi.dx = 65535;
  input.mi.dy = 65535;
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &input, sizeof(input));
  PumpMessages(150);
}

void SaveCapture(const WindowCapture& capture, const std::string& name) {
  capture.SaveAs(JoinPath(OutputDir("skin"), name + ".bmp"));
}

RECT DarkPixelBounds(const WindowCapture& capture, HWND control, const RECT& area) {
  // Starts inverted (left past right), so the first dark pixel sets every side; with no dark
  // pixel, left stays at or beyond right, which callers test.
  RECT bounds{area.right, area.bottom, area.left, area.top};
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      const COLORREF colour = capture.AtClient(control, x, y);
      // A channel sum under 200 counts as dark: for example, RGB(60,60,60) sums to 180.
      if (GetRValue(colour) + GetGValue(colour) + GetBValue(colour) < 200) {
        bounds.left = std::min(bounds.left, static_cast<LONG>(x));
        bounds.top = std::min(bounds.top, static_cast<LONG>(y));
        bounds.right = std::max(bounds.right, static_cast<LONG>(x + 1));
        bounds.bottom = std::max(bounds.bottom, static_cast<LONG>(y + 1));
      }
    }
  }
  return bounds;
}

void SkinnedWindowTest::SetUp() {
  MoveMouseAway();
  test = std::make_unique<SkinTestWindow>();
  ASSERT_NE(test->window, nullptr);
}

void SkinnedWindowTest::TearDown() {
  // Scheme 0 shows the classic look, so the next test starts unskinned.
  skin::ApplyControlSkin(0);
  test.reset();
}

void SkinnedWindowTest::ApplyAndShow(int scheme) {
  skin::ApplyControlSkin(scheme);
  ShowWindow(test->window, SW_SHOW);
  SetForegroundWindow(test->window);
  SetFocus(test->edit);  // the push button shows its normal look without the focus
  UpdateWindow(test->window);
  PumpMessages(200);
}

WindowCapture SkinnedWindowTest::Capture() const {
  UpdateWindow(test->window);
  PumpMessages(50);
  return WindowCapture(test->window);
}

}  // namespace tesvarov::testing
