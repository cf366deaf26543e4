// PNG-compressed icon images, as the 256 × 256 images of modern icons are
// stored: the bytes begin with the PNG signature instead of a header.
#pragma once

#include <cstdint>
#include <optional>

#include "formats/byte_view.h"

namespace tesvarov::formats {

struct PngImageInfo {
  int32_t width = 0;
  int32_t height = 0;
  uint32_t bitsPerPixel = 0;
};

bool IsPngImage(ByteView bytes);

// Width, height and bits per pixel (bit depth × channels) from the IHDR
// chunk that must follow the signature; nothing when the bytes hold no
// whole IHDR.
std::optional<PngImageInfo> ReadPngImageInfo(ByteView bytes);

}  // namespace tesvarov::formats
