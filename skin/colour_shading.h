// Colour arithmetic for the skin's shading.
#pragma once

#include <windows.h>

namespace tesvarov::skin {

// The colour `step` of `steps` of the way from `from` to `to` (0 gives
// `from`, `steps` gives `to`).
COLORREF ShadeBetween(COLORREF from, COLORREF to, int step, int steps);

// Each channel lowered by `amount`, stopping at 0.
COLORREF Darkened(COLORREF colour, int amount);

}  // namespace tesvarov::skin
