/*
 * Paints check boxes and radio buttons: the parent's background first, then a 13-pixel glyph at a
 * side and height set by the style bits, then the caption beside the glyph and, when the box has
 * focus, a focus rectangle around the caption. The state is read from the control on every paint,
 * together with the hover flag that the subclass procedure keeps. Check boxes are drawn with
 * canvas fills, and radio buttons pixel by pixel by their distance from the centre.
 */
#include "skin/button_painters.h"
#include "skin/canvas.h"
#include "skin/control_text.h"
#include "skin/parent_background.h"

#include <cmath>

namespace tesvarov::skin {

namespace {

constexpr int kBoxSize = 13;
constexpr int kCaptionGap = 4;

struct TickBoxState {
  bool disabled;
  bool pressed;
  bool hot;
  bool focused;
  UINT check;  // BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE
};

TickBoxState StateOf(const SkinnedControl& control) {
  HWND box = control.window;
  // BM_GETSTATE reports pushed, checked and indeterminate in one value. Masking keeps only the two
  // check bits, so check equals exactly one of the three BST_ values.
  const auto buttonState = static_cast<UINT>(SendMessageW(box, BM_GETSTATE, 0, 0));
  return TickBoxState{
      .disabled = !IsWindowEnabled(box),
      .pressed = (buttonState & BST_PUSHED) != 0,
      .hot = control.mouseOver,
      .focused = GetFocus() == box,
      .check = buttonState & (BST_CHECKED | BST_INDETERMINATE),
  };
}

COLORREF MarkColour(const TickBoxState& state) {
  return state.disabled ? kTickBoxDisabled : kTickMark;
}

void PaintCheckBoxGlyph(Canvas& canvas, POINT origin, const TickBoxState& state) {
  const RECT box{origin.x, origin.y, origin.x + kBoxSize, origin.y + kBoxSize};
  canvas.Frame(box, state.disabled ? kTickBoxDisabled : kTickBoxBorder);
  const RECT inside{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
  if (state.disabled) {
    canvas.Fill(inside, RGB(255, 255, 255));
  } else if (state.pressed) {
    canvas.Fill(inside, kTickBoxPressedFace);
  } else {
    // When hot, the hot shading fills the inside and the normal face is drawn two pixels in from
    // each edge, which leaves a two-pixel hot ring: an 11×11 inside gives a 7×7 face.
    if (state.hot) canvas.FillShadedDown(inside, kTickBoxHotTop, kTickBoxHotBottom);
    const RECT face =
        state.hot ? RECT{inside.left + 2, inside.top + 2, inside.right - 2, inside.bottom - 2}
                  : inside;
    canvas.FillShadedDown(face, kTickBoxFaceTop, kTickBoxFaceBottom);
  }
  const COLORREF mark = MarkColour(state);
  if (state.check == BST_INDETERMINATE) {
    // The indeterminate mark is a solid square three pixels in from the box edge: 7×7 in a
    // 13-pixel box.
    canvas.Fill(RECT{box.left + 3, box.top + 3, box.right - 3, box.bottom - 3}, mark);
  } else if (state.check == BST_CHECKED) {
    // A tick three pixels thick: down to the right, then up to the right.
    for (int step = 0; step < 7; ++step) {
      // The seven columns run from box.left+3 to box.left+9. Their top rows sit at box.top plus 5,
      // 6, 7, 6, 5, 4 and 3, so the lowest point is at the third column. Each column is three
      // pixels tall.
      const int x = static_cast<int>(box.left) + 3 + step;
      const int y = static_cast<int>(box.top) + (step < 2 ? 5 + step : 9 - step);
      canvas.VerticalLine(x, y, y + 3, mark);
    }
  }
}

void PaintRadioGlyph(Canvas& canvas, POINT origin, const TickBoxState& state) {
  // For a 13-pixel box the centre is 6.0, the middle pixel of a row.
  constexpr double kCentre = (kBoxSize - 1) / 2.0;
  const COLORREF border = state.disabled ? kTickBoxDisabled : kTickBoxBorder;
  for (int row = 0; row < kBoxSize; ++row) {
    for (int column = 0; column < kBoxSize; ++column) {
      const double distance = std::hypot(column - kCentre, row - kCentre);
      // Pixels beyond 6.5 from the centre are not touched, so they keep the parent's background.
      // The checks below are tried in order: the border ring (5.5 to 6.5), the dot (under 2.5),
      // the pressed face, the hot ring (3.5 to 5.5), then the face. A disabled glyph that matches
      // none of these stays white.
      if (distance > kCentre + 0.5) continue;
      COLORREF colour = RGB(255, 255, 255);
      if (distance > kCentre - 0.5) {
        colour = border;
      } else if (state.check != BST_UNCHECKED && distance < 2.5) {
        colour = MarkColour(state);
      } else if (state.pressed && !state.disabled) {
        colour = kTickBoxPressedFace;
      } else if (state.hot && !state.disabled && distance > kCentre - 2.5) {
        colour = kTickBoxHotBottom;
      } else if (!state.disabled) {
        // Rows 0 to 6 satisfy row*2 < 13 and take the top face colour; rows 7 to 12 take the
        // bottom one.
        colour = row * 2 < kBoxSize ? kTickBoxFaceTop : kTickBoxFaceBottom;
      }
      canvas.SetPixelColour(static_cast<int>(origin.x) + column, static_cast<int>(origin.y) + row,
                            colour);
    }
  }
}

}  // namespace

void PaintTickBox(const SkinnedControl& control, Canvas& canvas, const RECT& client, HDC target) {
  HWND box = control.window;
  const COLORREF textColour = FillWithParentBackground(canvas, box, target);
  const LONG_PTR style = GetWindowLongPtrW(box, GWL_STYLE);
  const LONG_PTR extendedStyle = GetWindowLongPtrW(box, GWL_EXSTYLE);
  const TickBoxState state = StateOf(control);

  const bool boxOnRight = (style & BS_LEFTTEXT) != 0 || (extendedStyle & WS_EX_RIGHT) != 0;
  LONG boxTop = (client.bottom - kBoxSize) / 2;
  // BS_VCENTER is BS_TOP and BS_BOTTOM together, so neither test matches and the centred position
  // stays. For example, a client area 20 high gives (20-13)/2 = 3.
  if ((style & (BS_TOP | BS_BOTTOM)) == BS_TOP) boxTop = 0;
  if ((style & (BS_TOP | BS_BOTTOM)) == BS_BOTTOM) boxTop = client.bottom - kBoxSize;
  const POINT boxOrigin{boxOnRight ? client.right - kBoxSize : 0, boxTop};
  if (control.kind == SkinnedKind::kRadioButton) {
    PaintRadioGlyph(canvas, boxOrigin, state);
  } else {
    PaintCheckBoxGlyph(canvas, boxOrigin, state);
  }

  RECT captionArea = client;
  if (boxOnRight) {
    captionArea.right -= kBoxSize + kCaptionGap;
  } else {
    captionArea.left += kBoxSize + kCaptionGap;
  }
  // A disabled caption is grey, whatever text colour the parent's background gave.
  const COLORREF captionColour = state.disabled ? GetSysColor(COLOR_GRAYTEXT) : textColour;
  const RECT text = DrawButtonCaption(canvas.Dc(), box, CaptionOf(box), captionArea, style, DT_LEFT,
                                      captionColour);
  // The focus rectangle needs a caption that actually drew something and a window whose UI state
  // does not hide focus cues. It is grown by a pixel on each side and then clipped to the client
  // area.
  if (state.focused && !HidesFocusCue(box) && text.right > text.left) {
    RECT focus{text.left - 1, text.top - 1, text.right + 1, text.bottom + 1};
    IntersectRect(&focus, &focus, &client);
    // The DC's colours are set to black on white before the focus rectangle, whatever the caption
    // drawing left in them.
    SetTextColor(canvas.Dc(), RGB(0, 0, 0));
    SetBkColor(canvas.Dc(), RGB(255, 255, 255));
    DrawFocusRect(canvas.Dc(), &focus);
  }
}

}  // namespace tesvarov::skin
