/*
 * Blends and darkens colours channel by channel: red, green and blue are each computed on their
 * own and joined again with RGB.
 */
#include "skin/colour_shading.h"

namespace tesvarov::skin {

namespace {

// Integer linear step; a zero or negative step count answers `to`. Example: 100 to 200, step 1 of
// 4, gives 100 + 100*1/4 = 125.
BYTE ShadeChannel(int from, int to, int step, int steps) {
  if (steps <= 0) return static_cast<BYTE>(to);
  return static_cast<BYTE>(from + (to - from) * step / steps);
}

BYTE DarkenedChannel(int channel, int amount) {
  return static_cast<BYTE>(channel > amount ? channel - amount : 0);
}

}  // namespace

COLORREF ShadeBetween(COLORREF from, COLORREF to, int step, int steps) {
  return RGB(ShadeChannel(GetRValue(from), GetRValue(to), step, steps),
             ShadeChannel(GetGValue(from), GetGValue(to), step, steps),
             ShadeChannel(GetBValue(from), GetBValue(to), step, steps));
}

COLORREF Darkened(COLORREF colour, int amount) {
  return RGB(DarkenedChannel(GetRValue(colour), amount), DarkenedChannel(GetGValue(colour), amount),
             DarkenedChannel(GetBValue(colour), amount));
}

}  // namespace tesvarov::skin
