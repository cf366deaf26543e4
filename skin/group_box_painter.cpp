#include "skin/button_painters.h"
#include "skin/canvas.h"
#include "skin/control_text.h"
#include "skin/parent_background.h"

#include <algorithm>

namespace tesvarov::skin {

namespace {

constexpr int kCaptionIndent = 8;
constexpr int kCaptionPadding = 2;

// A region made of the given rectangles.
class RectangleRegion {
 public:
  RectangleRegion() : region_(CreateRectRgn(0, 0, 0, 0)) {}
  ~RectangleRegion() {
    if (region_ != nullptr) DeleteObject(region_);
  }
  RectangleRegion(const RectangleRegion&) = delete;
  RectangleRegion& operator=(const RectangleRegion&) = delete;

  void Add(const RECT& area) {
    if (region_ == nullptr || area.right <= area.left || area.bottom <= area.top) return;
    HRGN part = CreateRectRgnIndirect(&area);
    if (part == nullptr) return;
    CombineRgn(region_, region_, part, RGN_OR);
    DeleteObject(part);
  }
  HRGN Handle() const { return region_; }

 private:
  HRGN region_;
};

}  // namespace

void PaintGroupBox(const SkinnedControl& control, HDC target) {
  HWND group = control.window;
  RECT client{};
  GetClientRect(group, &client);
  Canvas canvas(target, client.right, client.bottom);
  if (!canvas.IsReady()) return;

  SetTextColor(canvas.Dc(), GetSysColor(COLOR_WINDOWTEXT));
  HBRUSH background = ParentBackgroundBrush(group, canvas.Dc());
  const COLORREF textColour =
      IsWindowEnabled(group) ? GetTextColor(canvas.Dc()) : GetSysColor(COLOR_GRAYTEXT);

  const HGDIOBJ previousFont = SelectObject(canvas.Dc(), FontOf(group));
  TEXTMETRICW metrics{};
  GetTextMetricsW(canvas.Dc(), &metrics);
  SelectObject(canvas.Dc(), previousFont);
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
    const HGDIOBJ fontBefore = SelectObject(canvas.Dc(), FontOf(group));
    RECT measured{0, 0, right, metrics.tmHeight};
    DrawTextW(canvas.Dc(), caption.c_str(), static_cast<int>(caption.size()), &measured,
              DT_SINGLELINE | DT_CALCRECT | AcceleratorCueFormat(group));
    SelectObject(canvas.Dc(), fontBefore);
    const LONG textRight = std::min(kCaptionIndent + measured.right, right - kCaptionIndent);
    const RECT gap{kCaptionIndent - kCaptionPadding, 0, textRight + kCaptionPadding,
                   metrics.tmHeight};
    canvas.FillWithBrush(gap, background != nullptr ? background : GetSysColorBrush(COLOR_BTNFACE));
    const LONG_PTR style = (GetWindowLongPtrW(group, GWL_STYLE) & ~BS_MULTILINE) | BS_TOP;
    DrawButtonCaption(canvas.Dc(), group, caption,
                      RECT{kCaptionIndent, 0, textRight, metrics.tmHeight}, style, DT_LEFT,
                      textColour);
    painted.Add(gap);
  }

  const int saved = SaveDC(target);
  ExtSelectClipRgn(target, painted.Handle(), RGN_AND);
  canvas.CopyTo(target, POINT{0, 0});
  RestoreDC(target, saved);
}

}  // namespace tesvarov::skin
