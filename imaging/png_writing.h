// RGBA pictures written as PNG files: encoded with libspng on Linux
// (png_encoding_spng.cpp), with the Windows Imaging Component on Windows
// (png_encoding_wic.cpp); written the same way on both.
#pragma once

#include <cstdint>
#include <vector>

#include "imaging/rgba_image.h"
#include "platform/platform.h"
#include "platform/result.h"

namespace tesvarov::imaging {

// The whole PNG file (8-bit RGBA, non-interlaced) in memory. kCannotEncode
// for an empty image or one the encoder refuses (on Windows with the
// HRESULT as the system code, also when WIC cannot be started),
// kOutOfMemory when the encoder runs out of memory, kNoPngLibrary when
// libspng cannot be loaded.
platform::Result<std::vector<uint8_t>> EncodePng(const RgbaImage& image);

// Encodes and writes the file beside `path` on `system` before putting it in
// its place (iconengine::ReplacingFile), so a failure leaves any previous
// file as it was. The encoder's failure, or the file's as the system gave it.
platform::Status WritePng(platform::Platform& system, const char* path, const RgbaImage& image);

}  // namespace tesvarov::imaging
