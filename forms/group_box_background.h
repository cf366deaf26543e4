// A group box paints only its frame and caption; under a parent that clips
// its children nobody would paint its inside. The facility fills it with
// the button face before the group box (or a skin over it) draws itself.
#pragma once

#include <windows.h>

namespace tesvarov::forms {

// Installed last, so that it runs before any other painting of the control.
void FillGroupBoxBackground(HWND groupBox);

}  // namespace tesvarov::forms
