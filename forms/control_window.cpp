/*
 * Shared helpers for the program's own control classes: class registration and painting of a
 * control's text.
 */
#include "forms/control_window.h"

#include "forms/program_text.h"
#include "platform/win32/gdi_handles.h"

namespace tesvarov::forms {

const char* RegisterControlClass(const char* name, WNDPROC procedure, HCURSOR cursor) {
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hCursor = cursor != nullptr ? cursor : LoadCursorA(nullptr, IDC_ARROW);
  windowClass.lpszClassName = name;
  // The result of registration is not checked, so the name is returned either way.
  RegisterClassExA(&windowClass);
  return name;
}

void PaintControlText(HWND control, HDC dc, HFONT font, COLORREF colour, std::string_view text,
                      UINT format) {
  RECT area;
  GetClientRect(control, &area);
  // The background is filled before the DC state is saved, so it uses whatever the caller had
  // selected.
  FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
  // Held to the end of the function, after the text is drawn.
  const platform::win32::SavedDcState callersState = platform::win32::SaveDcState(dc);
  SelectObject(dc, font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour);
  DrawProgramText(dc, text, &area, format);
}

}  // namespace tesvarov::forms
