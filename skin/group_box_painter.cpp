/*
 * Paints a group box as a bevelled frame that starts half a text line down, with the caption drawn
 * over a gap filled with the parent's background. A region of only the frame's sides and the
 * caption gap is ANDed into the target's clip, so CopyTo writes only those pixels and the rest of
 * the box stays as the screen shows it.
 */
#include "platform/win32/gdi_handles.h"
#include "skin/button_painters.h"
#include "skin/canvas.h"
#include "skin/control_text.h"
#include "skin/parent_background.h"

#include <algorithm>

namespace tesvarov::skin {

namespace {

constexpr int kCaptionIndent = 8;
constexpr int kCaptionPadding = 2;

using platform::win32::SelectIntoDc;
using platform::win32::Selection;
using platform::win32::UniqueRegion;

// A region made of the given rectangles.
class RectangleRegion {
 public:
  // Empty or inverted rectangles, and a base region that could not be made, are skipped; each
  // other rectangle is ORed in.
  void Add(const RECT& area) {
    if (!region_ || area.right <= area.left || area.bottom <= area.top) return;
    const UniqueRegion part(CreateRectRgnIndirect(&area));
    if (part) CombineRgn(region_.Get(), region_.Get(), part.Get(), RGN_OR);
  }
  HRGN Handle() const { return region_.Get(); }

 private:
  UniqueRegion region_{CreateRectRgn(0, 0, 0, 0)};
};

}  // namespace

void PaintGroupBox(const SkinnedControl& control, Canvas& canvas, const RECT& client, HDC target) {
  HWND group = control.window;
  // The text colour is set before the parent is asked, so a parent that sets none leaves the
  // window-text colour to be read back.
  SetTextColor(canvas.Dc(), GetSysColor(COLOR_WINDOWTEXT));
  HBRUSH background = ParentBackgroundBrush(group, canvas.Dc());
  const COLORREF textColour =
      IsWindowEnabled(group) ? GetTextColor(canvas.Dc()) : GetSysColor(COLOR_GRAYTEXT);

  TEXTMETRICW metrics{};
  {
    const Selection font = SelectIntoDc(canvas.Dc(), FontOf(group));
    GetTextMetricsW(canvas.Dc(), &metrics);
  }
  // Half the font height, so the frame's top line runs through the middle of the caption.
  const LONG frameTop = metrics.tmHeight / 2;
  const LONG right = client.right;
  const LONG bottom = client.bottom;
  canvas.BevelledFrame(RECT{0, frameTop, right, bottom}, kGroupFrame);

  // The frame's four sides without their corner pixels, so the corners
  // show what lies beneath, and the caption with its padding.
  RectangleRegion painted;
  painted.Add(RECT{1, frameTop, right - 1, frameTop + 1});
  painted.Add(RECT{1, bottom - 1, right - 1, bottom});
  painted.Add(RECT{0, frameTop + 1, 1, bottom - 1});
  painted.Add(RECT{right - 1, frameTop + 1, right, bottom - 1});

  const std::wstring caption = CaptionOf(group);
  if (!caption.empty()) {
    RECT measured{0, 0, right, metrics.tmHeight};
    {
      const Selection font = SelectIntoDc(canvas.Dc(), FontOf(group));
      DrawTextW(canvas.Dc(), caption.c_str(), static_cast<int>(caption.size()), &measured,
                DT_SINGLELINE | DT_CALCRECT | AcceleratorCueFormat(group));
    }
    // The caption ends at least kCaptionIndent pixels from the right edge. Example: width 100,
    // text 70 wide: min(8 + 70, 100 - 8) = 78.
    const LONG textRight = std::min(kCaptionIndent + measured.right, right - kCaptionIndent);
    const RECT gap{kCaptionIndent - kCaptionPadding, 0, textRight + kCaptionPadding,
                   metrics.tmHeight};
    canvas.FillWithBrush(gap, background != nullptr ? background : GetSysColorBrush(COLOR_BTNFACE));
    // Single-line and top-aligned whatever the control's own style, since the caption sits in the
    // top band.
    const LONG_PTR style = (GetWindowLongPtrW(group, GWL_STYLE) & ~BS_MULTILINE) | BS_TOP;
    DrawButtonCaption(canvas.Dc(), group, caption,
                      RECT{kCaptionIndent, 0, textRight, metrics.tmHeight}, style, DT_LEFT,
                      textColour);
    painted.Add(gap);
  }

  ExtSelectClipRgn(target, painted.Handle(), RGN_AND);
}

}  // namespace tesvarov::skin
