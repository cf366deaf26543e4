/*
 * Reads a control's caption, font and keyboard cues through window messages, and draws button
 * captions with DrawTextW, turning the BS_ alignment bits into DT_ flags and placing the text
 * vertically itself.
 */
#include "skin/control_text.h"

#include <algorithm>

#include "platform/win32/gdi_handles.h"

namespace tesvarov::skin {

std::wstring CaptionOf(HWND window) {
  const int length = GetWindowTextLengthW(window);
  if (length <= 0) return {};
  // One extra character for the terminator GetWindowTextW writes; the string is then cut to the
  // count actually copied, which may be shorter.
  std::wstring caption(static_cast<size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(window, caption.data(), length + 1);
  caption.resize(static_cast<size_t>(std::max(copied, 0)));
  return caption;
}

HFONT FontOf(HWND window) {
  auto* font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
  return font != nullptr ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

bool HidesFocusCue(HWND window) {
  return (SendMessageW(window, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) != 0;
}

UINT AcceleratorCueFormat(HWND window) {
  return (SendMessageW(window, WM_QUERYUISTATE, 0, 0) & UISF_HIDEACCEL) != 0 ? DT_HIDEPREFIX : 0U;
}

RECT DrawButtonCaption(HDC dc, HWND window, const std::wstring& caption, RECT area, LONG_PTR style,
                       UINT defaultHorizontal, COLORREF colour) {
  if (caption.empty()) return RECT{area.left, area.top, area.left, area.top};
  UINT format = AcceleratorCueFormat(window);
  // BS_CENTER is BS_LEFT and BS_RIGHT together, so masking with both bits tells the three
  // alignments apart; with neither bit set the caller's default is used.
  switch (style & (BS_LEFT | BS_RIGHT)) {
    case BS_LEFT:
      format |= DT_LEFT;
      break;
    case BS_RIGHT:
      format |= DT_RIGHT;
      break;
    case BS_CENTER:
      format |= DT_CENTER;
      break;
    default:
      format |= defaultHorizontal;
  }
  format |= (style & BS_MULTILINE) != 0 ? DT_WORDBREAK : DT_SINGLELINE;

  const platform::win32::SavedDcState callersState = platform::win32::SaveDcState(dc);
  SelectObject(dc, FontOf(window));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour);

  // DrawText centres only single lines from top to bottom, so the text is
  // measured first and placed by the control's own vertical alignment.
  RECT measured = area;
  DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &measured, format | DT_CALCRECT);
  // Clamped to the area's height so the placed text stays inside it. Example: area 10 to 40, text
  // 12 high, centred: top = 10 + (30 - 12) / 2 = 19, bottom 31.
  const LONG textHeight = std::min(measured.bottom - measured.top, area.bottom - area.top);
  RECT placed = area;
  switch (style & (BS_TOP | BS_BOTTOM)) {
    case BS_TOP:
      placed.bottom = placed.top + textHeight;
      break;
    case BS_BOTTOM:
      placed.top = placed.bottom - textHeight;
      break;
    default:
      placed.top = area.top + (area.bottom - area.top - textHeight) / 2;
      placed.bottom = placed.top + textHeight;
  }
  DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &placed, format);

  // The answered rectangle takes the measured width, not the whole area's, and is centred or
  // right-aligned the same way as the text.
  const LONG textWidth = std::min(measured.right - measured.left, area.right - area.left);
  if ((format & DT_CENTER) != 0) {
    placed.left = area.left + (area.right - area.left - textWidth) / 2;
  } else if ((format & DT_RIGHT) != 0) {
    placed.left = area.right - textWidth;
  }
  placed.right = placed.left + textWidth;
  return placed;
}

}  // namespace tesvarov::skin
