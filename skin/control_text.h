// The caption, font and keyboard cues of a control, as its painters need them.
#pragma once

#include <windows.h>

#include <string>

namespace tesvarov::skin {

std::wstring CaptionOf(HWND window);
// The control's font, or the system font that a control without one uses.
HFONT FontOf(HWND window);
bool HidesFocusCue(HWND window);
// DT_HIDEPREFIX while the window hides keyboard accelerators, else 0.
UINT AcceleratorCueFormat(HWND window);

// Draws `caption` into `area` with the alignment given by the BS_ button
// style bits (horizontal and vertical alignment, BS_MULTILINE); answers
// the rectangle the text covers.
RECT DrawButtonCaption(HDC dc, HWND window, const std::wstring& caption, RECT area, LONG_PTR style,
                       UINT defaultHorizontal, COLORREF colour);

}  // namespace tesvarov::skin
