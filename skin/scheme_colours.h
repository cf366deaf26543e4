// The colours that set the three schemes apart, and those they share.
#pragma once

#include <windows.h>

#include <cstdint>

namespace tesvarov::skin {

// An olive-green, blue or silver arrow button: a combo box's drop-down
// button or one arrow of a spin control.
struct ArrowButtonColours {
  COLORREF border;
  COLORREF faceTopLeft;
  COLORREF faceBottomRight;
};

struct SchemeColours {
  COLORREF frame;  // edit and combo frames, spin background
  COLORREF buttonOutline;
  COLORREF focusedBandTop;  // also the default push button
  COLORREF focusedBandBottom;
  ArrowButtonColours arrowNormal;
  ArrowButtonColours arrowHot;
  ArrowButtonColours arrowPressed;
  COLORREF arrowGlyph;
};

// The colours of scheme 1, 2 or 3; none for any other number.
const SchemeColours* FindSchemeColours(int32_t skinScheme);

// Colours of push buttons that are the same in every scheme.
inline constexpr COLORREF kNormalBandTop = RGB(255, 255, 255);
inline constexpr COLORREF kNormalBandBottom = RGB(226, 223, 214);
inline constexpr COLORREF kFaceTop = RGB(252, 252, 251);
inline constexpr COLORREF kFaceBottom = RGB(236, 225, 201);
inline constexpr COLORREF kHotBandTop = RGB(255, 240, 207);
inline constexpr COLORREF kHotBandBottom = RGB(229, 151, 0);
inline constexpr COLORREF kPressedFace = RGB(239, 227, 206);
inline constexpr COLORREF kDisabledFace = RGB(245, 244, 234);
inline constexpr COLORREF kDisabledCaption = RGB(165, 162, 148);
// How much darker than the button face a disabled control's outline is.
inline constexpr int kDisabledOutlineDarkening = 0x20;

// Group boxes, check boxes and radio buttons look the same in every scheme.
inline constexpr COLORREF kGroupFrame = RGB(191, 184, 191);
inline constexpr COLORREF kTickBoxBorder = RGB(28, 81, 128);
inline constexpr COLORREF kTickBoxFaceTop = RGB(220, 220, 215);
inline constexpr COLORREF kTickBoxFaceBottom = RGB(255, 255, 255);
inline constexpr COLORREF kTickBoxHotTop = RGB(255, 240, 207);
inline constexpr COLORREF kTickBoxHotBottom = RGB(248, 179, 48);
inline constexpr COLORREF kTickBoxPressedFace = RGB(176, 176, 167);
inline constexpr COLORREF kTickMark = RGB(33, 161, 33);
inline constexpr COLORREF kTickBoxDisabled = RGB(202, 200, 187);

}  // namespace tesvarov::skin
