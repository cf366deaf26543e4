/*
 * Asks a control's parent for its WM_CTLCOLORSTATIC brush and fills a canvas with that brush, or
 * with what the screen shows there when the brush is hollow.
 */
#include "skin/parent_background.h"

namespace tesvarov::skin {

HBRUSH ParentBackgroundBrush(HWND control, HDC dc) {
  HWND parent = GetParent(control);
  const auto dcParameter = reinterpret_cast<WPARAM>(dc);
  const auto controlParameter = reinterpret_cast<LPARAM>(control);
  auto* brush = parent != nullptr ? reinterpret_cast<HBRUSH>(SendMessageW(
                                        parent, WM_CTLCOLORSTATIC, dcParameter, controlParameter))
                                  : nullptr;
  if (brush == nullptr) {
    // A parent that does not answer gets the system's own answer.
    brush = reinterpret_cast<HBRUSH>(
        DefWindowProcW(parent, WM_CTLCOLORSTATIC, dcParameter, controlParameter));
  }
  LOGBRUSH description{};
  // Missing, unreadable and hollow brushes all count as transparent and answer null.
  if (brush == nullptr || GetObjectW(brush, sizeof(description), &description) == 0 ||
      description.lbStyle == BS_HOLLOW) {
    return nullptr;
  }
  return brush;
}

COLORREF FillWithParentBackground(Canvas& canvas, HWND control, HDC screen) {
  SetTextColor(canvas.Dc(), GetSysColor(COLOR_WINDOWTEXT));
  HBRUSH brush = ParentBackgroundBrush(control, canvas.Dc());
  if (brush != nullptr) {
    canvas.FillWithBrush(RECT{0, 0, canvas.Width(), canvas.Height()}, brush);
  } else {
    canvas.CopyFrom(screen, POINT{0, 0});
  }
  // Read after the parent was asked, so it reflects any text colour the parent set on the canvas
  // DC, else the window-text colour set above.
  return GetTextColor(canvas.Dc());
}

}  // namespace tesvarov::skin
