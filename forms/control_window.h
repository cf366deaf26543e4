// What the facility's own control classes share: the class registration,
// the state that a control window carries from its creation parameter, and
// the painting of their text.
#pragma once

#include <windows.h>

#include <string_view>

namespace tesvarov::forms {

// Registers a window class of the program's module; answers its name.
const char* RegisterControlClass(const char* name, WNDPROC procedure, HCURSOR cursor);

// The state given as the creation parameter, kept in GWLP_USERDATA.
template <typename State>
State* ControlStateOf(HWND window, UINT message, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
  }
  return reinterpret_cast<State*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

// Fills the control's client area with the button face and draws program
// text over it in `font` (the default GUI font when null) and `colour`,
// laid out by DrawText's `format`. The DC is left as it was given.
void PaintControlText(HWND control, HDC dc, HFONT font, COLORREF colour, std::string_view text,
                      UINT format);

}  // namespace tesvarov::forms
