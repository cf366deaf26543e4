/*
 * Draws a hyperlink control from a HyperlinkState attached to its window. The colour follows the
 * hover and visited flags. The mouse is captured while the pointer is over the link, so that
 * leaving can be seen, and a left-button press opens the target through the web-page opener. Until
 * the state is attached, every message goes to the default procedure.
 */
#include "forms/hyperlink_control.h"

#include "forms/control_window.h"
#include "forms/web_page_opener.h"
#include "platform/win32/gdi_handles.h"

namespace tesvarov::forms {
namespace {

HCURSOR HandCursor() {
  static const HCURSOR cursor =
      LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kHandCursorResource));
  // The program's cursor is loaded once; when it is missing, each call falls back to the system
  // arrow.
  return cursor != nullptr ? cursor : LoadCursorA(nullptr, IDC_ARROW);
}

void OnMouseMove(HWND link, HyperlinkState* state, LPARAM lParam) {
  if (!state->hover) {
    state->hover = true;
    InvalidateRect(link, nullptr, FALSE);
    // Capture keeps mouse moves coming after the pointer leaves the control, and this is how the
    // hover ends.
    SetCapture(link);
    return;
  }
  if (GetCapture() != link) return;
  RECT area;
  GetClientRect(link, &area);
  // Coordinates go through short because, under capture, a point to the left of or above the
  // control is negative.
  const POINT at = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  if (!PtInRect(&area, at)) {
    state->hover = false;
    ReleaseCapture();
    InvalidateRect(link, nullptr, FALSE);
  }
}

LRESULT CALLBACK HyperlinkProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = ControlStateOf<HyperlinkState>(window, message, lParam);
  if (state == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT: {
      const platform::win32::PaintDc dc = platform::win32::BeginPainting(window);
      PaintHyperlink(window, dc.Get(), *state);
      return 0;
    }
    case WM_PRINTCLIENT:
      PaintHyperlink(window, reinterpret_cast<HDC>(wParam), *state);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SETFONT:
      state->font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam) != 0) InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(state->font);
    case WM_SETCURSOR:
      SetCursor(HandCursor());
      return TRUE;
    case WM_MOUSEMOVE:
      OnMouseMove(window, state, lParam);
      return 0;
    case WM_CAPTURECHANGED:
      // Capture taken by another window also ends the hover; lParam names the window that gains
      // it.
      if (state->hover && reinterpret_cast<HWND>(lParam) != window) {
        state->hover = false;
        InvalidateRect(window, nullptr, FALSE);
      }
      return 0;
    case WM_LBUTTONDOWN:
      // The visited flag takes the opener's result, so a failed open shows the normal colour;
      // UpdateWindow repaints at once.
      state->visited = OpenWebPage(state->target);
      if (state->visited) {
        InvalidateRect(window, nullptr, FALSE);
        UpdateWindow(window);
      }
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace

const char* HyperlinkClassName() {
  static const char* const name =
      RegisterControlClass("TesvarovHyperlink", HyperlinkProcedure, HandCursor());
  return name;
}

COLORREF HyperlinkTextColour(const HyperlinkState& state) {
  if (state.hover) return kLinkHoverColour;
  if (state.visited) return kLinkVisitedColour;
  return kLinkNormalColour;
}

void PaintHyperlink(HWND link, HDC dc, const HyperlinkState& state) {
  PaintControlText(link, dc, state.font, HyperlinkTextColour(state), state.text,
                   DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
}

}  // namespace tesvarov::forms
