// RGBA pictures written as PNG files with libspng.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "imaging/rgba_image.h"

namespace tesvarov::imaging {

// The whole PNG file (8-bit RGBA, non-interlaced) in memory; none when the
// image is empty or libspng fails.
std::optional<std::vector<uint8_t>> EncodePng(const RgbaImage& image);

// Encodes and writes the file beside `path` before putting it in its place,
// so a failure leaves any previous file as it was. False on any failure.
bool WritePng(const char* path, const RgbaImage& image);

}  // namespace tesvarov::imaging
