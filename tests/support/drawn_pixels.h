// Pixels of what is drawn on a bitmap, for the tests of windows (Windows
// builds only).
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

namespace tesvarov::testing {

// What `draw` paints on a 32-bit bitmap of the given size, row by row from
// the top; black where nothing could be drawn.
std::vector<COLORREF> PixelsDrawn(int width, int height, const std::function<void(HDC)>& draw);

}  // namespace tesvarov::testing
