// Painters of edit boxes, combo boxes, their drop-down lists and spin
// controls.
#pragma once

#include "platform/win32/gdi_handles.h"
#include "skin/canvas.h"
#include "skin/skinned_control.h"

#include <windows.h>

namespace tesvarov::skin {

// The width of the border a window's styles give it outside its client area.
int BorderThickness(HWND window);

// Paints the border of an edit box or drop-down list into `windowDc`, a DC
// of the whole window: an outer frame in the scheme's colour, the rest in
// the colour of the field.
void PaintFieldBorder(const SkinnedControl& control, HDC windowDc);

// The region of the window's border, in screen coordinates.
platform::win32::UniqueRegion CreateBorderRegion(HWND window);

// ControlPainters (control_painting.h). The combo box has the control draw
// itself into the canvas, then replaces its frame and drop-down button.
void PaintComboBox(const SkinnedControl& control, Canvas& canvas, const RECT& client, HDC target);
void PaintSpin(const SkinnedControl& control, Canvas& canvas, const RECT& client, HDC target);
SpinPart SpinPartAt(HWND spin, POINT clientPoint);

}  // namespace tesvarov::skin
