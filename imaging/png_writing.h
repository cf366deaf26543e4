// RGBA pictures written as PNG files with libspng.
#pragma once

#include <cstdint>
#include <vector>

#include "imaging/rgba_image.h"
#include "platform/platform.h"
#include "platform/result.h"

namespace tesvarov::imaging {

// The whole PNG file (8-bit RGBA, non-interlaced) in memory. kCannotEncode
// for an empty image or one libspng refuses, kOutOfMemory when libspng runs
// out of memory, kNoPngLibrary when it cannot be loaded.
platform::Result<std::vector<uint8_t>> EncodePng(const RgbaImage& image);

// Encodes and writes the file beside `path` on `system` before putting it in
// its place (iconengine::ReplacingFile), so a failure leaves any previous
// file as it was. The encoder's failure, or the file's as the system gave it.
platform::Status WritePng(platform::Platform& system, const char* path, const RgbaImage& image);

}  // namespace tesvarov::imaging
