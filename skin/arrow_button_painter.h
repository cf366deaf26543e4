// The arrow buttons of combo boxes and spin controls.
#pragma once

#include "skin/canvas.h"
#include "skin/scheme_colours.h"

#include <windows.h>

namespace tesvarov::skin {

enum class ArrowDirection { kUp, kDown, kLeft, kRight };
enum class ArrowButtonState { kNormal, kHot, kPressed, kDisabled };

void PaintArrowButton(Canvas& canvas, const RECT& area, ArrowDirection direction,
                      ArrowButtonState state, const SchemeColours& colours);

}  // namespace tesvarov::skin
