/*
 * Reads a BITMAPINFOHEADER's fields from little-endian bytes and derives from them the colour
 * count, palette size, row length and the size of the header and palette together.
 */
#include "iconengine/dib.h"

#include <cstring>

#include "iconengine/byte_order.h"

namespace tesvarov::iconengine {

BitmapInfoHeader ReadBitmapInfoHeader(const uint8_t* bytes, uint32_t byteCount) {
  // Fields beyond byteCount read as zero. A 12-byte header therefore gives zero biPlanes and every
  // field after it.
  uint8_t padded[kBitmapInfoHeaderSize] = {};
  std::memcpy(padded, bytes, byteCount < kBitmapInfoHeaderSize ? byteCount : kBitmapInfoHeaderSize);
  BitmapInfoHeader header;
  header.biSize = LoadLe32(padded + kBiSizeOffset);
  header.biWidth = static_cast<int32_t>(LoadLe32(padded + kBiWidthOffset));
  header.biHeight = static_cast<int32_t>(LoadLe32(padded + kBiHeightOffset));
  header.biPlanes = LoadLe16(padded + kBiPlanesOffset);
  header.biBitCount = LoadLe16(padded + kBiBitCountOffset);
  header.biSizeImage = LoadLe32(padded + kBiSizeImageOffset);
  header.biClrUsed = LoadLe32(padded + kBiClrUsedOffset);
  return header;
}

uint16_t DibColorCount(const BitmapInfoHeader& header) {
  // A nonzero biClrUsed wins, cut to 16 bits. Otherwise the bit depth decides, and depths without
  // a table give 0.
  if (header.biClrUsed != 0) return static_cast<uint16_t>(header.biClrUsed);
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

uint16_t DibPaletteSize(const BitmapInfoHeader& header) {
  // Four bytes per palette entry: 256 colours take 1024 bytes.
  return static_cast<uint16_t>(static_cast<uint32_t>(DibColorCount(header)) * 4U);
}

int32_t DibBytesPerLine(const BitmapInfoHeader& header) {
  // Unsigned arithmetic wraps where signed arithmetic would be undefined;
  // the conversion back to int32_t is modular and >> is arithmetic in C++20.
  uint32_t bits = static_cast<uint32_t>(header.biBitCount) * header.biPlanes *
                  static_cast<uint32_t>(header.biWidth);
  // Rounds up to whole 32-bit words. For 32 pixels at 4 bits on 1 plane: 128 + 31 = 159 bits, >> 3
  // gives 19, and & ~3 gives 16 bytes.
  auto rounded = static_cast<int32_t>(bits + 31U);
  return (rounded >> 3) & ~3;
}

uint64_t DibXorBits(const BitmapInfoHeader& header) {
  // Added in 64 bits, so a biSize near its maximum cannot wrap.
  return static_cast<uint64_t>(header.biSize) + DibPaletteSize(header);
}

}  // namespace tesvarov::iconengine
