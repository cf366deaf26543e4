// How every skinned control is painted: its painter draws into an
// off-screen canvas the size of the client area, which then goes to the
// target in one piece so that painting never flickers.
#pragma once

#include "skin/canvas.h"
#include "skin/skinned_control.h"

#include <windows.h>

namespace tesvarov::skin {

// Draws the whole control into `canvas`, whose area is `client`. It may
// clip `target` to leave parts of it as they are; the target's state comes
// back once the canvas is copied.
using ControlPainter = void (*)(const SkinnedControl& control, Canvas& canvas, const RECT& client,
                                HDC target);

// Paints nothing when the system cannot give the canvas's memory.
void PaintOffScreen(const SkinnedControl& control, HDC target, ControlPainter painter);

}  // namespace tesvarov::skin
