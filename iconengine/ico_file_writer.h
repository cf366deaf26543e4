// Writes an image set as an .ico file: the header, one directory entry per
// image computed afresh from the images, then every image's bytes one after
// another, each piece in one write to the sink. Written to a file, the file
// is complete or not written at all.
#pragma once

#include "iconengine/icon_image_set.h"
#include "platform/byte_sink.h"
#include "platform/platform.h"

namespace tesvarov::iconengine {

// Writes the three header words (0, 1, the low 16 bits of the count), one
// write each; the first write's failure stops it.
platform::Status WriteIcoHeader(platform::ByteSink& sink, uint32_t imageCount);

// 6 + 16 × imageCount + the byte counts of the images before image `index`.
uint32_t IcoImageOffset(const IconImageSet& set, uint32_t index);

// The whole .ico file of the set to `sink`: the three header words, each
// directory entry and each image's bytes in one write each. kTooLarge,
// before anything is written, for a set whose images do not fit one .ico
// file; else the sink's failure, or kOutOfMemory.
platform::Status WriteIco(const IconImageSet& set, platform::ByteSink& sink);

// The same into the target on `system` (ReplacingFile): succeeds when the
// target now holds the whole set; on failure the previous target, if any,
// is untouched and no file is left behind. A set too large for one file
// makes no file at all.
platform::Status WriteIcoFile(platform::Platform& system, const IconImageSet& set,
                              const char* targetPath);

}  // namespace tesvarov::iconengine
