// Captures of real windows, taken from what the window shows, for checking
// the colours of single pixels.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace tesvarov::testing {

class WindowCapture {
 public:
  // What the client area of `window` shows, its child windows included.
  explicit WindowCapture(HWND window);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // A pixel at client coordinates of the captured window; black outside.
  COLORREF At(int x, int y) const;
  // A pixel at client coordinates of `control`, a descendant.
  COLORREF AtClient(HWND control, int x, int y) const;
  // A pixel at coordinates of the whole window of `control`, frame included.
  COLORREF AtWindow(HWND control, int x, int y) const;
  // Saves the capture as a 24-bit BMP file, to be looked at.
  bool SaveAs(const std::string& path) const;

 private:
  HWND window_;
  int width_ = 0;
  int height_ = 0;
  std::vector<COLORREF> pixels_;
};

// Runs the thread's messages for about `milliseconds`, so that windows are
// painted and shown on the display.
void PumpMessages(int milliseconds);

std::string ColourText(COLORREF colour);

}  // namespace tesvarov::testing
