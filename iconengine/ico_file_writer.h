// Writes an image set as an .ico file: the header, one directory entry per
// image computed afresh from the images, then every image's bytes one after
// another. The file is complete or not written at all.
#pragma once

#include "iconengine/icon_image_set.h"
#include "iconengine/replacing_file.h"

namespace tesvarov::iconengine {

// Writes the three header words (0, 1, the low 16 bits of the count), one
// write each; 1 when all were written in full, else 0.
int WriteIcoHeader(ReplacingFile& file, uint32_t imageCount);

// 6 + 16 × imageCount + the byte counts of the images before image `index`.
uint32_t IcoImageOffset(const IconImageSet& set, uint32_t index);

// True when the target now holds the whole set; on false the previous
// target, if any, is untouched.
bool WriteIcoFile(const IconImageSet& set, const char* targetPath);

}  // namespace tesvarov::iconengine
