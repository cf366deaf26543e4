// An off-screen 32-bit picture that a control is painted into before it is
// copied to the screen in one piece, so that painting never flickers.
#pragma once

#include <windows.h>

#include <cstdint>

#include "platform/win32/gdi_handles.h"

namespace tesvarov::skin {

class Canvas {
 public:
  Canvas(HDC reference, int width, int height);
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // False when the system could not give the memory; nothing can be drawn.
  bool IsReady() const { return static_cast<bool>(dc_); }
  HDC Dc() const { return dc_.Get(); }
  int Width() const { return width_; }
  int Height() const { return height_; }

  void Fill(const RECT& area, COLORREF colour);
  void FillWithBrush(const RECT& area, HBRUSH brush);
  // Each row shaded from `top` in the first row to `bottom` in the last.
  void FillShadedDown(const RECT& area, COLORREF top, COLORREF bottom);
  // Shaded from `topLeft` in the upper left corner to `bottomRight`.
  void FillShadedAcross(const RECT& area, COLORREF topLeft, COLORREF bottomRight);
  void Frame(const RECT& area, COLORREF colour);
  // A frame whose four corner pixels are left out.
  void BevelledFrame(const RECT& area, COLORREF colour);
  void SetPixelColour(int x, int y, COLORREF colour);
  void HorizontalLine(int left, int right, int y, COLORREF colour);
  void VerticalLine(int x, int top, int bottom, COLORREF colour);

  // Takes what `source` shows at `origin` as the starting picture.
  void CopyFrom(HDC source, POINT origin);
  void CopyTo(HDC target, POINT origin) const;

 private:
  RECT Clipped(const RECT& area) const;
  uint32_t* Row(int y) const;

  int width_;
  int height_;
  // Given back in reverse: the bitmap leaves the DC before either goes.
  platform::win32::UniqueBitmap bitmap_;
  platform::win32::UniqueMemoryDc dc_;
  platform::win32::Selection bitmapSelection_;
  uint32_t* pixels_ = nullptr;
};

// The window's client area, all zeros when it has none.
RECT ClientAreaOf(HWND window);

}  // namespace tesvarov::skin
