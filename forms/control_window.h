// What the facility's own control classes share: the class registration and
// the state that a control window carries from its creation parameter.
#pragma once

#include <windows.h>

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

}  // namespace tesvarov::forms
