/*
 * Takes a copy of what a window's client area shows, stored as top-down rows of COLORREF, and
 * answers pixel queries in three coordinate systems: the window's own client area, a child's
 * client area, or a child's whole window. The constructor copies the client area from a device
 * context of the window into a bitmap through PixelsDrawn. The window must therefore have been
 * painted first, which PumpMessages gives time for. SaveAs writes the same pixels to a BMP file
 * for a person to inspect.
 */
#include "tests/skin/window_capture.h"

#include "tests/support/drawn_pixels.h"

#include <cstdio>

namespace tesvarov::testing {

WindowCapture::WindowCapture(HWND window) : window_(window) {
  RECT client{};
  GetClientRect(window, &client);
  // A client rectangle always starts at 0,0, so right and bottom are the width and height.
  width_ = client.right;
  height_ = client.bottom;
  // Not clipped to exclude the children: they are part of the picture.
  HDC windowDc = GetDCEx(window, nullptr, DCX_CACHE);
  pixels_ = PixelsDrawn(
      width_, height_, [&](HDC dc) { BitBlt(dc, 0, 0, width_, height_, windowDc, 0, 0, SRCCOPY); });
  ReleaseDC(window, windowDc);
}

COLORREF WindowCapture::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  // Pixels are stored row-major from the top: in a capture 100 pixels wide, (3, 2) is index 203.
  return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

COLORREF WindowCapture::AtClient(HWND control, int x, int y) const {
  POINT point{x, y};
  // Converts from the control's client coordinates to the captured window's, so (0, 0) inside a
  // WS_EX_CLIENTEDGE edit lies just inside its border.
  MapWindowPoints(control, window_, &point, 1);
  return At(point.x, point.y);
}

COLORREF WindowCapture::AtWindow(HWND control, int x, int y) const {
  RECT area{};
  GetWindowRect(control, &area);
  // Window rectangles are in screen coordinates, and (0, 0) here is the control's outer top-left
  // corner, border included.
  POINT point{area.left + x, area.top + y};
  ScreenToClient(window_, &point);
  return At(point.x, point.y);
}

bool WindowCapture::SaveAs(const std::string& path) const {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  // BMP rows are padded to a multiple of four bytes: 10 pixels take 30 bytes and are stored as 32.
  const int rowSize = (width_ * 3 + 3) / 4 * 4;
  BITMAPFILEHEADER header{};
  BITMAPINFOHEADER info{};
  header.bfType = 0x4D42;
  header.bfOffBits = sizeof(header) + sizeof(info);
  header.bfSize = header.bfOffBits + static_cast<DWORD>(rowSize * height_);
  info.biSize = sizeof(info);
  info.biWidth = width_;
  // A positive height means rows are stored bottom-up, which is why the loop below starts at the
  // last row.
  info.biHeight = height_;
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biCompression = BI_RGB;
  bool written = std::fwrite(&header, sizeof(header), 1, file) == 1 &&
                 std::fwrite(&info, sizeof(info), 1, file) == 1;
  std::vector<unsigned char> row(static_cast<size_t>(rowSize), 0);
  for (int y = height_ - 1; written && y >= 0; --y) {
    for (int x = 0; x < width_; ++x) {
      const COLORREF colour = At(x, y);
      // 24-bit BMP pixels are stored in blue, green, red order.
      row[static_cast<size_t>(x) * 3] = GetBValue(colour);
      row[static_cast<size_t>(x) * 3 + 1] = GetGValue(colour);
      row[static_cast<size_t>(x) * 3 + 2] = GetRValue(colour);
    }
    written = std::fwrite(row.data(), row.size(), 1, file) == 1;
  }
  // The file is closed even after a failed write, and either failure makes the result false.
  return std::fclose(file) == 0 && written;
}

void PumpMessages(int milliseconds) {
  // With zero or negative milliseconds the deadline has already passed, so nothing is dispatched.
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
  while (GetTickCount64() < end) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    // Sleeps until new input arrives or for 10 ms at most, so the loop neither spins nor
    // overshoots the deadline by much.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

std::string ColourText(COLORREF colour) {
  char text[32];
  // Writes red, green and blue in decimal, so pure red reads "(255, 0, 0)"; the longest possible
  // text fits well within 32 characters.
  static_cast<void>(std::snprintf(text, sizeof(text), "(%d, %d, %d)", GetRValue(colour),
                                  GetGValue(colour), GetBValue(colour)));
  return text;
}

}  // namespace tesvarov::testing
