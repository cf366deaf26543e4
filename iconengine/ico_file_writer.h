// Writes an image set as an .ico file: the header, one directory entry per
// image computed afresh from the images, then every image's bytes one after
// another. The file is complete or not written at all.
#pragma once

#include "iconengine/icon_image_set.h"
#include "iconengine/replacing_file.h"

namespace tesvarov::iconengine {

// Writes the three header words (0, 1, the low 16 bits of the count), one
// write each; the first write's failure stops it.
platform::Status WriteIcoHeader(ReplacingFile& file, uint32_t imageCount);

// 6 + 16 × imageCount + the byte counts of the images before image `index`.
uint32_t IcoImageOffset(const IconImageSet& set, uint32_t index);

// Succeeds when the target on `system` now holds the whole set; on failure
// the previous target, if any, is untouched. kTooLarge for a set whose
// images do not fit one .ico file.
platform::Status WriteIcoFile(platform::Platform& system, const IconImageSet& set,
                              const char* targetPath);

}  // namespace tesvarov::iconengine
