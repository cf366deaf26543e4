// Painters of the Button kinds: push buttons, check boxes and radio
// buttons, group boxes: ControlPainters (control_painting.h).
#pragma once

#include "skin/canvas.h"
#include "skin/skinned_control.h"

#include <windows.h>

namespace tesvarov::skin {

void PaintPushButton(const SkinnedControl& control, Canvas& canvas, const RECT& client, HDC target);
void PaintTickBox(const SkinnedControl& control, Canvas& canvas, const RECT& client, HDC target);
// Paints only the frame and the caption: the inside of a group box shows
// what lies beneath it, often its sibling controls.
void PaintGroupBox(const SkinnedControl& control, Canvas& canvas, const RECT& client, HDC target);

}  // namespace tesvarov::skin
