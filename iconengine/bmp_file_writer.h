// Writes one icon image as a .bmp file: its header (biHeight halved), colour
// table and XOR rows behind a BITMAPFILEHEADER; no AND mask.
#pragma once

#include "iconengine/icon_image_set.h"

namespace tesvarov::iconengine {

// A device-independent bitmap whose header, colour table and XOR rows are
// all there: not PNG-compressed, not cut short, a header of 40 bytes or more,
// and rows whose length and total size do not overflow.
bool IsWritableAsBitmap(const IconImage& image);

// True when the target now holds the whole bitmap, else false (nothing left
// behind, a previous target untouched). Images that are not writable as a
// bitmap give false without touching the target.
bool WriteBmpFile(const char* targetPath, const IconImage& image);

}  // namespace tesvarov::iconengine
