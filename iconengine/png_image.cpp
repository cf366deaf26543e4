/*
 * Recognises PNG data by its eight-byte signature and reads the width, height and bits per pixel
 * from the IHDR chunk that must come right after it. ReadPngImageInfo resets the info before any
 * check, so a false answer leaves it at its defaults.
 */
#include "iconengine/png_image.h"

#include <cstring>

#include "iconengine/byte_order.h"

namespace tesvarov::iconengine {
namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Signature, chunk length, "IHDR", then width, height, bit depth, colour type.
constexpr uint32_t kIhdrEnd = 8 + 8 + 13;

uint32_t ChannelsOf(uint8_t colourType) {
  switch (colourType) {
    case 0:  // grey
    case 3:  // palette
      return 1;
    case 4:  // grey and alpha
      return 2;
    case 2:  // RGB
      return 3;
    case 6:  // RGBA
      return 4;
    default:
      return 0;
  }
}

}  // namespace

bool IsPngImage(const uint8_t* bytes, uint32_t byteCount) {
  return byteCount >= sizeof kPngSignature &&
         std::memcmp(bytes, kPngSignature, sizeof kPngSignature) == 0;
}

bool ReadPngImageInfo(const uint8_t* bytes, uint32_t byteCount, PngImageInfo* info) {
  *info = PngImageInfo{};
  if (!IsPngImage(bytes, byteCount) || byteCount < kIhdrEnd) return false;
  // The first chunk's type follows the 8-byte signature and the 4-byte chunk length, so IHDR must
  // be the first chunk.
  if (std::memcmp(bytes + 12, "IHDR", 4) != 0) return false;
  uint32_t width = LoadBe32(bytes + 16);
  uint32_t height = LoadBe32(bytes + 20);
  // PNG limits both to 2^31 - 1.
  if (width > 0x7FFFFFFFU || height > 0x7FFFFFFFU) return false;
  info->width = static_cast<int32_t>(width);
  info->height = static_cast<int32_t>(height);
  // Bit depth times channels: depth 8 with colour type 6 gives 32, and a depth-8 palette image
  // gives 8. An unknown colour type has 0 channels and so gives 0 bits.
  info->bitsPerPixel = static_cast<uint32_t>(bytes[24]) * ChannelsOf(bytes[25]);
  return true;
}

}  // namespace tesvarov::iconengine
