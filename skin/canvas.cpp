/*
 * Gives the painters an off-screen 32-bit top-down DIB section selected into a memory DC. Most
 * drawing writes the pixel memory directly, clipped to the canvas. FillWithBrush and CopyFrom go
 * through the DC instead, and CopyTo blits the result to a target. If the bitmap or the DC cannot
 * be created, pixels_ stays unset; the drawing calls that check IsReady then do nothing.
 */
#include "skin/canvas.h"

#include "skin/colour_shading.h"

#include <algorithm>

namespace tesvarov::skin {

namespace {

// A 32-bit BI_RGB pixel holds 0x00RRGGBB, while a COLORREF holds 0x00BBGGRR, so red and blue
// change places.
uint32_t PixelOf(COLORREF colour) {
  return (static_cast<uint32_t>(GetRValue(colour)) << 16) |
         (static_cast<uint32_t>(GetGValue(colour)) << 8) | GetBValue(colour);
}

}  // namespace

RECT ClientAreaOf(HWND window) {
  RECT client{};
  // A failed query gives an empty rectangle.
  if (!GetClientRect(window, &client)) return RECT{};
  return client;
}

Canvas::Canvas(HDC reference, int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width_;
  info.bmiHeader.biHeight = -height_;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  bitmap_.Reset(CreateDIBSection(reference, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap_) return;
  dc_.Reset(CreateCompatibleDC(reference));
  if (!dc_) return;
  // pixels_ is set only once both the bitmap and the DC exist.
  pixels_ = static_cast<uint32_t*>(bits);
  bitmapSelection_ = platform::win32::SelectIntoDc(dc_.Get(), bitmap_.Get());
}

// The result can have right below left when the area lies wholly outside the canvas; Fill guards
// against that with max, and an empty row range skips the loop.
RECT Canvas::Clipped(const RECT& area) const {
  return RECT{std::max(area.left, 0L), std::max(area.top, 0L),
              std::min(area.right, static_cast<LONG>(width_)),
              std::min(area.bottom, static_cast<LONG>(height_))};
}

uint32_t* Canvas::Row(int y) const { return pixels_ + static_cast<ptrdiff_t>(y) * width_; }

void Canvas::Fill(const RECT& area, COLORREF colour) {
  if (!IsReady()) return;
  // Pending GDI drawing into this DC, such as FillWithBrush or CopyFrom, must be finished before
  // the bits are written directly.
  GdiFlush();
  const RECT clipped = Clipped(area);
  const uint32_t pixel = PixelOf(colour);
  for (LONG y = clipped.top; y < clipped.bottom; ++y) {
    std::fill(Row(y) + clipped.left, Row(y) + std::max(clipped.left, clipped.right), pixel);
  }
}

void Canvas::FillWithBrush(const RECT& area, HBRUSH brush) {
  if (!IsReady()) return;
  FillRect(dc_.Get(), &area, brush);
}

void Canvas::FillShadedDown(const RECT& area, COLORREF top, COLORREF bottom) {
  if (!IsReady()) return;
  // The unclipped area sets the gradient, so a partly clipped fill keeps its colours. With 5 rows,
  // steps is 4, and rows 0 to 4 run from top to exactly bottom.
  const int steps = static_cast<int>(area.bottom - area.top) - 1;
  for (LONG y = area.top; y < area.bottom; ++y) {
    const COLORREF colour = ShadeBetween(top, bottom, static_cast<int>(y - area.top), steps);
    Fill(RECT{area.left, y, area.right, y + 1}, colour);
  }
}

void Canvas::FillShadedAcross(const RECT& area, COLORREF topLeft, COLORREF bottomRight) {
  if (!IsReady()) return;
  GdiFlush();
  const RECT clipped = Clipped(area);
  // The shade follows x + y. For a 4×3 area, steps is 5: the top-left pixel is step 0 and the
  // bottom-right pixel (3 + 2) is step 5.
  const int steps =
      static_cast<int>(area.right - area.left) + static_cast<int>(area.bottom - area.top) - 2;
  for (LONG y = clipped.top; y < clipped.bottom; ++y) {
    for (LONG x = clipped.left; x < clipped.right; ++x) {
      const int step = static_cast<int>(x - area.left) + static_cast<int>(y - area.top);
      Row(y)[x] = PixelOf(ShadeBetween(topLeft, bottomRight, step, steps));
    }
  }
}

void Canvas::HorizontalLine(int left, int right, int y, COLORREF colour) {
  Fill(RECT{left, y, right, y + 1}, colour);
}

void Canvas::VerticalLine(int x, int top, int bottom, COLORREF colour) {
  Fill(RECT{x, top, x + 1, bottom}, colour);
}

// right and bottom are exclusive, so the frame lies on the last row and column inside the area.
void Canvas::Frame(const RECT& area, COLORREF colour) {
  const int left = static_cast<int>(area.left);
  const int top = static_cast<int>(area.top);
  const int right = static_cast<int>(area.right);
  const int bottom = static_cast<int>(area.bottom);
  if (right <= left || bottom <= top) return;
  HorizontalLine(left, right, top, colour);
  HorizontalLine(left, right, bottom - 1, colour);
  VerticalLine(left, top, bottom, colour);
  VerticalLine(right - 1, top, bottom, colour);
}

// The four corner pixels are left unpainted. An area smaller than 3 on either side gets a plain
// frame instead.
void Canvas::BevelledFrame(const RECT& area, COLORREF colour) {
  const int left = static_cast<int>(area.left);
  const int top = static_cast<int>(area.top);
  const int right = static_cast<int>(area.right);
  const int bottom = static_cast<int>(area.bottom);
  if (right - left < 3 || bottom - top < 3) {
    Frame(area, colour);
    return;
  }
  HorizontalLine(left + 1, right - 1, top, colour);
  HorizontalLine(left + 1, right - 1, bottom - 1, colour);
  VerticalLine(left, top + 1, bottom - 1, colour);
  VerticalLine(right - 1, top + 1, bottom - 1, colour);
}

void Canvas::SetPixelColour(int x, int y, COLORREF colour) {
  Fill(RECT{x, y, x + 1, y + 1}, colour);
}

void Canvas::CopyFrom(HDC source, POINT origin) {
  if (!IsReady()) return;
  // Fills the whole canvas from `source`, starting at `origin`.
  BitBlt(dc_.Get(), 0, 0, width_, height_, source, origin.x, origin.y, SRCCOPY);
}

void Canvas::CopyTo(HDC target, POINT origin) const {
  if (!IsReady()) return;
  // Direct pixel writes are flushed before the bitmap is copied out.
  GdiFlush();
  BitBlt(target, origin.x, origin.y, width_, height_, dc_.Get(), 0, 0, SRCCOPY);
}

}  // namespace tesvarov::skin
