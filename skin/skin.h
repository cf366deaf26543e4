// The control-skinning facility: paints push buttons, check boxes, radio
// buttons, group boxes, edit boxes, combo boxes and spin controls of the GUI
// thread in an XP-like colour scheme, also those created later.
#pragma once

#include <cstdint>

namespace tesvarov::skin {

// Colour schemes; any other number removes the skin.
inline constexpr int32_t kSchemeBlue = 1;
inline constexpr int32_t kSchemeOliveGreen = 2;
inline constexpr int32_t kSchemeSilver = 3;

// Applies a scheme (removing any skin applied before) and answers 1, or
// removes the skin for any other number and answers 0.
int ApplyControlSkin(int32_t skinScheme);

}  // namespace tesvarov::skin
