/*
 * Paints a combo or spin arrow button: a bevelled frame, a face shaded diagonally from the
 * scheme's colours for the normal, hot or pressed state (flat system colours when disabled), and a
 * centred triangle glyph.
 */
#include "skin/arrow_button_painter.h"

#include "skin/colour_shading.h"

#include <algorithm>

namespace tesvarov::skin {

namespace {

// A filled triangle pointing in `direction`, centred in `area`.
void PaintArrowGlyph(Canvas& canvas, const RECT& area, ArrowDirection direction, COLORREF colour) {
  const int width = static_cast<int>(area.right - area.left);
  const int height = static_cast<int>(area.bottom - area.top);
  const bool vertical = direction == ArrowDirection::kUp || direction == ArrowDirection::kDown;
  const int across = vertical ? width : height;
  const int along = vertical ? height : width;
  // The glyph's depth is 1 to 4 rows. For a 16×16 up arrow, min(16/3, 16/2) is 5, which is clamped
  // to 4.
  const int depth = std::clamp(std::min(across / 3, along / 2), 1, 4);
  // For that 16-wide face the centre column is left + 7 and the first row is top + (16 - 4) / 2 =
  // top + 6.
  const int centreAcross =
      (vertical ? static_cast<int>(area.left) : static_cast<int>(area.top)) + (across - 1) / 2;
  const int start =
      (vertical ? static_cast<int>(area.top) : static_cast<int>(area.left)) + (along - depth) / 2;
  for (int row = 0; row < depth; ++row) {
    // Row 0 is the tip for up and left arrows, the base for down and right.
    const bool tipFirst = direction == ArrowDirection::kUp || direction == ArrowDirection::kLeft;
    // Each row is 2 × halfWidth + 1 pixels long, so an up arrow of depth 4 has rows of 1, 3, 5 and
    // 7 pixels.
    const int halfWidth = tipFirst ? row : depth - 1 - row;
    const int position = start + row;
    if (vertical) {
      canvas.HorizontalLine(centreAcross - halfWidth, centreAcross + halfWidth + 1, position,
                            colour);
    } else {
      canvas.VerticalLine(position, centreAcross - halfWidth, centreAcross + halfWidth + 1, colour);
    }
  }
}

}  // namespace

void PaintArrowButton(Canvas& canvas, const RECT& area, ArrowDirection direction,
                      ArrowButtonState state, const SchemeColours& colours) {
  // An empty or inverted area paints nothing.
  if (area.right <= area.left || area.bottom <= area.top) return;
  // The face sits one pixel inside the frame, and the glyph is centred in the face.
  const RECT face{area.left + 1, area.top + 1, area.right - 1, area.bottom - 1};
  COLORREF glyph = colours.arrowGlyph;
  if (state == ArrowButtonState::kDisabled) {
    // A disabled button ignores the scheme and uses the system button face, darkened for its
    // outline.
    const COLORREF buttonFace = GetSysColor(COLOR_BTNFACE);
    canvas.BevelledFrame(area, Darkened(buttonFace, kDisabledOutlineDarkening));
    canvas.Fill(face, buttonFace);
    glyph = kDisabledCaption;
  } else {
    const ArrowButtonColours& look = state == ArrowButtonState::kPressed ? colours.arrowPressed
                                     : state == ArrowButtonState::kHot   ? colours.arrowHot
                                                                         : colours.arrowNormal;
    canvas.BevelledFrame(area, look.border);
    canvas.FillShadedAcross(face, look.faceTopLeft, look.faceBottomRight);
  }
  PaintArrowGlyph(canvas, face, direction, glyph);
}

}  // namespace tesvarov::skin
