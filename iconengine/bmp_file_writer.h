// Writes one icon image as a .bmp file: its header (biHeight halved), colour
// table and XOR rows behind a BITMAPFILEHEADER; no AND mask.
#pragma once

#include "iconengine/icon_image_set.h"

namespace tesvarov::iconengine {

// 1 when the target now holds the whole bitmap, else 0 (nothing left behind).
int WriteBmpFile(const char* targetPath, IconImage& image);

}  // namespace tesvarov::iconengine
