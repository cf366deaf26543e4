#include "forms/control_window.h"

namespace tesvarov::forms {

const char* RegisterControlClass(const char* name, WNDPROC procedure, HCURSOR cursor) {
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hCursor = cursor != nullptr ? cursor : LoadCursorA(nullptr, IDC_ARROW);
  windowClass.lpszClassName = name;
  RegisterClassExA(&windowClass);
  return name;
}

}  // namespace tesvarov::forms
