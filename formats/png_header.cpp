/*
 * Recognises PNG data by its eight-byte signature and reads the image size and bits per pixel from
 * the IHDR chunk, at fixed offsets just past the signature. Any read that ByteView cannot satisfy
 * makes ReadPngImageInfo return nothing.
 */
#include "formats/png_header.h"

namespace tesvarov::formats {
namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Signature, then the IHDR chunk's length and type, then its fields.
constexpr uint32_t kIhdrTypeAt = 12;
constexpr uint32_t kIhdrWidthAt = 16;
constexpr uint32_t kIhdrHeightAt = 20;
constexpr uint32_t kIhdrBitDepthAt = 24;
constexpr uint32_t kIhdrColourTypeAt = 25;

// An unknown colour type gives 0 channels, so bitsPerPixel comes out as 0.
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

bool IsPngImage(ByteView bytes) { return bytes.Matches(0, kPngSignature); }

std::optional<PngImageInfo> ReadPngImageInfo(ByteView bytes) {
  // The type is checked at offset 12, so IHDR must be the first chunk.
  if (!IsPngImage(bytes) || !bytes.Matches(kIhdrTypeAt, "IHDR")) return std::nullopt;
  const std::optional<uint32_t> width = bytes.Be32(kIhdrWidthAt);
  const std::optional<uint32_t> height = bytes.Be32(kIhdrHeightAt);
  const std::optional<uint8_t> bitDepth = bytes.U8(kIhdrBitDepthAt);
  const std::optional<uint8_t> colourType = bytes.U8(kIhdrColourTypeAt);
  if (!width || !height || !bitDepth || !colourType) return std::nullopt;
  // PNG limits both to 2^31 - 1.
  if (*width > 0x7FFFFFFFU || *height > 0x7FFFFFFFU) return std::nullopt;
  PngImageInfo info;
  info.width = static_cast<int32_t>(*width);
  info.height = static_cast<int32_t>(*height);
  // e.g. RGBA at bit depth 8 gives 8 × 4 = 32; a palette image at depth 4 gives 4.
  info.bitsPerPixel = static_cast<uint32_t>(*bitDepth) * ChannelsOf(*colourType);
  return info;
}

}  // namespace tesvarov::formats
