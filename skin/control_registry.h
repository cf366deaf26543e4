// The registry of taken-over controls: each is subclassed so that the skin
// paints it, and given back its own painting when the skin goes or the
// control is destroyed.
#pragma once

#include "skin/scheme_colours.h"
#include "skin/skinned_kinds.h"

#include <windows.h>

#include <cstddef>

namespace tesvarov::skin {

// Takes over a control of a skinned kind; false when it is not one or
// cannot be subclassed. A control already taken over stays as it is.
bool TakeOverControl(HWND window, SkinnedKind kind, const SchemeColours& colours);

// Forgets a control whose subclass has already been removed.
void ForgetControl(HWND window);

// Gives every control its own painting back, redraws it and forgets it.
void GiveBackAllControls();

std::size_t TakenOverControlCount();
bool IsControlTakenOver(HWND window);

}  // namespace tesvarov::skin
