// PNG-compressed icon images, as the 256 × 256 images of modern icons are
// stored: the bytes begin with the PNG signature instead of a header.
#pragma once

#include <cstdint>

#include "formats/byte_view.h"

namespace tesvarov::iconengine {

struct PngImageInfo {
  int32_t width = 0;
  int32_t height = 0;
  uint32_t bitsPerPixel = 0;
};

bool IsPngImage(formats::ByteView bytes);

// Width, height and bits per pixel (bit depth × channels) from the IHDR
// chunk that must follow the signature; false, with zeros, when the bytes
// hold no whole IHDR.
bool ReadPngImageInfo(formats::ByteView bytes, PngImageInfo* info);

}  // namespace tesvarov::iconengine
