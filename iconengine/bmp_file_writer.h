// Writes one icon image as a .bmp file: its header (biHeight halved), colour
// table and XOR rows behind a BITMAPFILEHEADER; no AND mask.
#pragma once

#include "iconengine/icon_image_set.h"
#include "platform/byte_sink.h"
#include "platform/platform.h"

namespace tesvarov::iconengine {

// A device-independent bitmap whose header, colour table and XOR rows are
// all there: not PNG-compressed, not cut short, a header of 40 bytes or more,
// and rows whose length and total size do not overflow.
bool IsWritableAsBitmap(const IconImage& image);

// The whole .bmp file to `sink` in two writes: the file header with the
// image's BITMAPINFOHEADER, then the rest of its header, colour table and
// XOR rows. An image that is not writable as a bitmap gives kNotWritableAsBmp,
// one too large for a .bmp file kTooLarge, both before anything is written;
// else the sink's failure.
platform::Status WriteBmp(const IconImage& image, platform::ByteSink& sink);

// The same into the target on `system` (ReplacingFile): succeeds when the
// target now holds the whole bitmap; on failure nothing is left behind and
// a previous target is untouched. An image refused by WriteBmp makes no
// file at all.
platform::Status WriteBmpFile(platform::Platform& system, const char* targetPath,
                              const IconImage& image);

}  // namespace tesvarov::iconengine
