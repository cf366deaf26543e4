/*
 * Runs a drawing callback on a 32-bit top-down DIB section and copies the result out as COLORREF
 * values, row by row. If the bitmap cannot be made, the callback is never run and every pixel
 * stays 0. The screen and memory DCs are released in either case.
 */
#include "tests/support/drawn_pixels.h"

#include <cstddef>
#include <cstdint>

namespace tesvarov::testing {

std::vector<COLORREF> PixelsDrawn(int width, int height, const std::function<void(HDC)>& draw) {
  std::vector<COLORREF> pixels;
  if (width <= 0 || height <= 0) return pixels;
  pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  // A negative height makes the rows top-down, so index 0 is the top-left pixel, as
  // WindowCapture::At expects.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap != nullptr) {
    HGDIOBJ before = SelectObject(memory, bitmap);
    draw(memory);
    // Flushes GDI's queued drawing so that the bits read below are complete.
    GdiFlush();
    const auto* quads = static_cast<const uint8_t*>(bits);
    for (size_t index = 0; index < pixels.size(); ++index) {
      const uint8_t* quad = quads + index * 4;
      // Each pixel is stored as blue, green, red and an unused byte.
      pixels[index] = RGB(quad[2], quad[1], quad[0]);
    }
    SelectObject(memory, before);
    DeleteObject(bitmap);
  }
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return pixels;
}

}  // namespace tesvarov::testing
