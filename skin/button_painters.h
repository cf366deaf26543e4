// Painters of the Button kinds: push buttons, check boxes and radio
// buttons, group boxes. Each paints the whole control into `target`.
#pragma once

#include "skin/skinned_control.h"

#include <windows.h>

namespace tesvarov::skin {

void PaintPushButton(const SkinnedControl& control, HDC target);
void PaintTickBox(const SkinnedControl& control, HDC target);
// Paints only the frame and the caption: the inside of a group box shows
// what lies beneath it, often its sibling controls.
void PaintGroupBox(const SkinnedControl& control, HDC target);

}  // namespace tesvarov::skin
