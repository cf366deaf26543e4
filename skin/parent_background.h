// The background a check box, radio button or group box stands on, as its
// parent chooses it through WM_CTLCOLORSTATIC.
#pragma once

#include "skin/canvas.h"

#include <windows.h>

namespace tesvarov::skin {

// The brush the parent gives for `control` drawn on `dc` (which may take
// the parent's text colour too); none when the parent asks for a
// transparent background.
HBRUSH ParentBackgroundBrush(HWND control, HDC dc);

// Fills the canvas with that background (with what the screen shows there
// when it is transparent) and answers the text colour the parent chose.
COLORREF FillWithParentBackground(Canvas& canvas, HWND control, HDC screen);

}  // namespace tesvarov::skin
