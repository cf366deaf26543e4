// RGBA pictures written as PNG files: encoded with libspng on Linux
// (png_encoding_spng.cpp), with the Windows Imaging Component on Windows
// (png_encoding_wic.cpp); written the same way on both.
#pragma once

#include "imaging/rgba_image.h"
#include "platform/byte_sink.h"
#include "platform/platform.h"
#include "platform/result.h"

namespace tesvarov::imaging {

// The whole PNG file (8-bit RGBA, non-interlaced) to `sink` in one write.
// kCannotEncode for an empty image or one the encoder refuses (on Windows
// with the HRESULT as the system code), kOutOfMemory when the encoder runs
// out of memory, kNoPngLibrary when the codec cannot be used (libspng does
// not load, WIC does not start: see PngCodecAvailable), all before anything
// is written; else the sink's failure.
platform::Status EncodePng(const RgbaImage& image, platform::ByteSink& sink);

// Encodes into a file beside `path` on `system` and then puts it in its
// place (iconengine::ReplacingFile), so a failure leaves any previous file
// as it was and no file behind. The encoder's failure, or the file's as
// the system gave it.
platform::Status WritePng(platform::Platform& system, const char* path, const RgbaImage& image);

}  // namespace tesvarov::imaging
