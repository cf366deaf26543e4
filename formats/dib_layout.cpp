/*
 * Reads a BITMAPINFOHEADER leniently and derives from it the colour-table size, the row stride and
 * where the XOR rows start. ReadBitmapInfoHeader never fails, because missing bytes become zeros.
 * DibColorCount and DibPaletteSize keep the engine's 16-bit truncation and DibBytesPerLine its
 * wrapping arithmetic, while DibRowBytes computes the true padded length wide and refuses
 * out-of-range input.
 */
#include "formats/dib_layout.h"

#include <algorithm>

namespace tesvarov::formats {

BitmapInfoHeader ReadBitmapInfoHeader(ByteView bytes) {
  // A field cut short keeps the bytes that are there, the rest read as 0.
  uint8_t padded[kBitmapInfoHeaderSize] = {};
  // Prefix caps the copy at 40 bytes, so padded never overflows. With 10 bytes held, biHeight gets
  // bytes 8 and 9 with two zero bytes above them.
  const std::span<const uint8_t> held = bytes.Prefix(kBitmapInfoHeaderSize).bytes();
  std::copy(held.begin(), held.end(), padded);
  const ByteView present(padded);
  // Every read from the 40-byte padded copy fits, so value_or(0) never takes effect here.
  auto le32 = [&](uint32_t offset) { return present.Le32(offset).value_or(0); };
  auto le16 = [&](uint32_t offset) { return present.Le16(offset).value_or(0); };
  BitmapInfoHeader header;
  header.biSize = le32(kBiSizeOffset);
  header.biWidth = static_cast<int32_t>(le32(kBiWidthOffset));
  header.biHeight = static_cast<int32_t>(le32(kBiHeightOffset));
  header.biPlanes = le16(kBiPlanesOffset);
  header.biBitCount = le16(kBiBitCountOffset);
  header.biCompression = le32(kBiCompressionOffset);
  header.biSizeImage = le32(kBiSizeImageOffset);
  header.biClrUsed = le32(kBiClrUsedOffset);
  return header;
}

uint32_t DibDeclaredColorCount(const BitmapInfoHeader& header) {
  // A nonzero biClrUsed wins at any size; 70000 comes back whole here, and DibColorCount keeps
  // only its low 16 bits, 4464.
  if (header.biClrUsed != 0) return header.biClrUsed;
  switch (header.biBitCount) {
    case 1:
      return 2;
    case 4:
      return 16;
    case 8:
      return 256;
    default:
      return 0;
  }
}

uint16_t DibColorCount(const BitmapInfoHeader& header) {
  return static_cast<uint16_t>(DibDeclaredColorCount(header));
}

uint16_t DibPaletteSize(const BitmapInfoHeader& header) {
  // Multiplied in 32 bits, then truncated: 16384 colours give 65536 bytes, which comes back as 0.
  return static_cast<uint16_t>(static_cast<uint32_t>(DibColorCount(header)) * 4U);
}

int32_t DibBytesPerLine(const BitmapInfoHeader& header) {
  // Unsigned arithmetic wraps where signed arithmetic would be undefined;
  // the conversion back to int32_t is modular and >> is arithmetic in C++20.
  uint32_t bits = static_cast<uint32_t>(header.biBitCount) * header.biPlanes *
                  static_cast<uint32_t>(header.biWidth);
  // For 24 bits, one plane and width 10: 240 + 31 = 271, >> 3 gives 33, and clearing the two low
  // bits gives 32.
  auto rounded = static_cast<int32_t>(bits + 31U);
  return (rounded >> 3) & ~3;
}

uint64_t DibXorBits(const BitmapInfoHeader& header) {
  // Both operands are widened first, so biSize 0xFFFFFFFF plus a 1024-byte palette gives
  // 0x1000003FF.
  return static_cast<uint64_t>(header.biSize) + DibPaletteSize(header);
}

std::optional<uint32_t> DibRowBytes(uint32_t bitsPerPixel, int32_t width) {
  if (width < 0) return std::nullopt;
  // A 32-bit count times a nonnegative int32_t width fits in 64 bits: 24 bits at width 10 gives
  // ((240 + 31) / 32) × 4 = 32.
  const uint64_t bytes =
      ((static_cast<uint64_t>(bitsPerPixel) * static_cast<uint64_t>(width) + 31) / 32) * 4;
  // Lengths above INT32_MAX are refused, so the result converts to int32_t unchanged.
  if (bytes > 0x7FFFFFFFULL) return std::nullopt;
  return static_cast<uint32_t>(bytes);
}

}  // namespace tesvarov::formats
