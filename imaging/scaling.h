// Scaling a picture down to fit a square, keeping its aspect.
//
// The filter is Lanczos with three lobes, applied separably (rows, then
// columns) to premultiplied alpha, with the filter widened by the scale
// factor so every source pixel contributes. It keeps small icons' edges
// sharp where area averaging blurs them at ratios like 48 → 32, and it is
// the filter Pillow and GdkPixbuf users compare thumbnails against. The
// source is read as 8-bit and premultiplied on the fly, so the only buffer
// beyond the result is one of floats, (result width) × (source height).
#pragma once

#include <cstdint>

#include "imaging/rgba_image.h"
#include "platform/result.h"

namespace tesvarov::imaging {

// The size `width` × `height` takes to fit `box` × `box`: itself when it
// fits already (never larger), else the longer side becomes `box` and the
// shorter one keeps the aspect, rounded, at least 1.
struct FittedSize {
  uint32_t width = 0;
  uint32_t height = 0;
};
FittedSize FitInside(uint32_t width, uint32_t height, uint32_t box);

// The image as it is when it fits `box` × `box`, else scaled down to
// FitInside's size. `box` 0 gives an empty image. kOutOfMemory when the
// result or the buffers on the way cannot be had.
platform::Result<RgbaImage> ScaleToFit(const RgbaImage& image, uint32_t box);

}  // namespace tesvarov::imaging
