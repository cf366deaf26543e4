/*
 * Holds the three colour schemes as constexpr tables and answers a pointer to one by scheme
 * number. The tables have static storage, so a control record may keep the address for as long as
 * the program runs.
 */
#include "skin/scheme_colours.h"

#include "skin/skin.h"

namespace tesvarov::skin {

namespace {

// Arrow colours follow ArrowButtonColours order: border, face top left, face bottom right.
constexpr SchemeColours kBlue = {
    .frame = RGB(123, 158, 189),
    .buttonOutline = RGB(0, 60, 115),
    .focusedBandTop = RGB(206, 231, 255),
    .focusedBandBottom = RGB(105, 130, 238),
    .arrowNormal = {RGB(180, 200, 246), RGB(225, 234, 254), RGB(185, 205, 250)},
    .arrowHot = {RGB(152, 180, 236), RGB(240, 246, 255), RGB(200, 218, 255)},
    .arrowPressed = {RGB(152, 180, 236), RGB(185, 205, 250), RGB(155, 180, 240)},
    .arrowGlyph = RGB(123, 158, 189),
};

constexpr SchemeColours kOliveGreen = {
    .frame = RGB(164, 185, 127),
    .buttonOutline = RGB(55, 98, 6),
    .focusedBandTop = RGB(255, 240, 207),
    .focusedBandBottom = RGB(229, 151, 0),
    .arrowNormal = {RGB(142, 153, 125), RGB(182, 196, 161), RGB(149, 167, 117)},
    .arrowHot = {RGB(118, 131, 97), RGB(162, 179, 141), RGB(149, 167, 117)},
    .arrowPressed = {RGB(118, 131, 97), RGB(139, 147, 119), RGB(139, 147, 119)},
    .arrowGlyph = RGB(255, 255, 255),
};

constexpr SchemeColours kSilver = {
    .frame = RGB(198, 197, 215),
    .buttonOutline = RGB(0, 60, 116),
    .focusedBandTop = RGB(206, 231, 255),
    .focusedBandBottom = RGB(105, 130, 238),
    .arrowNormal = {RGB(198, 197, 215), RGB(255, 255, 255), RGB(203, 204, 218)},
    .arrowHot = {RGB(170, 170, 190), RGB(255, 255, 255), RGB(222, 223, 233)},
    .arrowPressed = {RGB(170, 170, 190), RGB(203, 204, 218), RGB(180, 181, 198)},
    .arrowGlyph = RGB(0, 0, 0),
};

}  // namespace

const SchemeColours* FindSchemeColours(int32_t skinScheme) {
  switch (skinScheme) {
    case kSchemeBlue:
      return &kBlue;
    case kSchemeOliveGreen:
      return &kOliveGreen;
    case kSchemeSilver:
      return &kSilver;
    // Any unknown number gives null, so callers must check the result before they dereference it.
    default:
      return nullptr;
  }
}

}  // namespace tesvarov::skin
