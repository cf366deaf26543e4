/*
 * Makes RgbaImage buffers, either a new image of a given size or a copy of an existing one. Each
 * answers kOutOfMemory when its pixels cannot be allocated.
 */
#include "imaging/rgba_image.h"

#include <algorithm>
#include <utility>

namespace tesvarov::imaging {

platform::Result<RgbaImage> NewRgbaImage(uint32_t width, uint32_t height) {
  RgbaImage image;
  image.width = width;
  image.height = height;
  // The product is formed in size_t rather than uint32_t, so that width × height × 4 is not cut to
  // 32 bits.
  if (!image.pixels.Allocate(static_cast<size_t>(width) * height * 4)) {
    return platform::FailureOf(platform::FailureKind::kOutOfMemory);
  }
  return image;
}

platform::Result<RgbaImage> CopyOf(const RgbaImage& image) {
  RgbaImage copy;
  copy.width = image.width;
  copy.height = image.height;
  if (!copy.pixels.Allocate(image.pixels.size())) {
    return platform::FailureOf(platform::FailureKind::kOutOfMemory);
  }
  std::copy(image.pixels.begin(), image.pixels.end(), copy.pixels.begin());
  return copy;
}

}  // namespace tesvarov::imaging
