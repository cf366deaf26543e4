/*
 * Paints labels from a LabelState attached to each window, drawing the text on one line from the
 * left and answering the font messages from the state. Before the state is attached, the default
 * procedure handles painting.
 */
#include "forms/label_control.h"

#include "forms/control_window.h"
#include "platform/win32/gdi_handles.h"

namespace tesvarov::forms {
namespace {

LRESULT CALLBACK LabelProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = ControlStateOf<LabelState>(window, message, lParam);
  switch (message) {
    case WM_PAINT:
      if (state != nullptr) {
        const platform::win32::PaintDc dc = platform::win32::BeginPainting(window);
        PaintLabel(window, dc.Get(), *state);
        return 0;
      }
      // Without a state the default procedure paints, which validates the area.
      break;
    case WM_PRINTCLIENT:
      if (state != nullptr) PaintLabel(window, reinterpret_cast<HDC>(wParam), *state);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SETFONT:
      if (state != nullptr) state->font = reinterpret_cast<HFONT>(wParam);
      // The redraw flag in the low word of lParam decides whether the new font shows at once.
      if (LOWORD(lParam) != 0) InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_GETFONT:
      return state != nullptr ? reinterpret_cast<LRESULT>(state->font) : 0;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

const char* LabelClassName() {
  static const char* const name = RegisterControlClass("TesvarovLabel", LabelProcedure, nullptr);
  return name;
}

void PaintLabel(HWND label, HDC dc, const LabelState& state) {
  // Unlike the hyperlink, there is no DT_NOPREFIX here, so an ampersand in the text underlines the
  // character after it.
  PaintControlText(label, dc, state.font, state.textColour, state.text,
                   DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
}

}  // namespace tesvarov::forms
