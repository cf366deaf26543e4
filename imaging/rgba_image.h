// A decoded picture: 8-bit red, green, blue and alpha per pixel (alpha not
// premultiplied), rows from the top, no padding between rows.
#pragma once

#include <cstddef>
#include <cstdint>

#include "imaging/owned_array.h"
#include "platform/result.h"

namespace tesvarov::imaging {

struct RgbaImage {
  uint32_t width = 0;
  uint32_t height = 0;
  OwnedArray<uint8_t> pixels;  // width × height × 4 bytes

  uint8_t* Pixel(uint32_t x, uint32_t y) {
    return pixels.data() + (static_cast<size_t>(y) * width + x) * 4;
  }
  const uint8_t* Pixel(uint32_t x, uint32_t y) const {
    return pixels.data() + (static_cast<size_t>(y) * width + x) * 4;
  }
};

// Images wider or taller than this are refused before anything is allocated
// for them: 4096 × 4096 RGBA is 64 MiB, and no icon needs more.
inline constexpr uint32_t kMaxImageSide = 4096;

// A blank (transparent) image of the given size; kOutOfMemory when its
// pixels cannot be had.
platform::Result<RgbaImage> NewRgbaImage(uint32_t width, uint32_t height);

// A copy of the image, which is otherwise only moved; kOutOfMemory as above.
platform::Result<RgbaImage> CopyOf(const RgbaImage& image);

}  // namespace tesvarov::imaging
