// The imaging library's fallible results as plain values for tests: an
// image the test is sure to get, and EncodePng's file as bytes of its own.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "imaging/png_writing.h"
#include "imaging/rgba_image.h"
#include "platform/memory_sink.h"

namespace tesvarov::testing {

// A blank image; a test's images are small enough never to fail.
inline imaging::RgbaImage BlankImage(uint32_t width, uint32_t height) {
  platform::Result<imaging::RgbaImage> image = imaging::NewRgbaImage(width, height);
  return image ? std::move(*image) : imaging::RgbaImage{};
}

inline platform::Result<std::vector<uint8_t>> EncodedPng(const imaging::RgbaImage& image) {
  platform::MemorySink png;
  if (const platform::Status written = imaging::EncodePng(image, png); !written) {
    return written.failure();
  }
  return std::vector<uint8_t>(png.bytes().begin(), png.bytes().end());
}

}  // namespace tesvarov::testing
