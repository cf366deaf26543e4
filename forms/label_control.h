// Labels drawn by the facility itself (no system static control): the area
// filled with the button face, the text on one line from the left edge,
// centred from top to bottom and not clipped.
#pragma once

#include <windows.h>

#include <string>

namespace tesvarov::forms {

struct LabelState {
  HFONT font = nullptr;  // the default GUI font when none was set
  std::string text;      // program text
  COLORREF textColour = RGB(0, 0, 0);
};

// Registers the class once; the window's creation parameter is its state,
// which must outlive the window.
const char* LabelClassName();
// Paints a label's state into a device context of its client area.
void PaintLabel(HWND label, HDC dc, const LabelState& state);

}  // namespace tesvarov::forms
