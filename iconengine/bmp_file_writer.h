// Writes one icon image as a .bmp file: its header (biHeight halved), colour
// table and XOR rows behind a BITMAPFILEHEADER; no AND mask.
#pragma once

#include "iconengine/icon_image_set.h"
#include "platform/platform.h"

namespace tesvarov::iconengine {

// A device-independent bitmap whose header, colour table and XOR rows are
// all there: not PNG-compressed, not cut short, a header of 40 bytes or more,
// and rows whose length and total size do not overflow.
bool IsWritableAsBitmap(const IconImage& image);

// Succeeds when the target on `system` now holds the whole bitmap; on
// failure nothing is left behind and a previous target is untouched. An
// image that is not writable as a bitmap gives kNotWritableAsBmp without touching
// the target.
platform::Status WriteBmpFile(platform::Platform& system, const char* targetPath,
                              const IconImage& image);

}  // namespace tesvarov::iconengine
