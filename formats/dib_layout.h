// The layout of a device-independent bitmap as icons store it: its
// BITMAPINFOHEADER and the sizes and places derived from it; and the
// BITMAPFILEHEADER that a .bmp file puts before it.
#pragma once

#include <cstdint>
#include <optional>

#include "formats/byte_view.h"

namespace tesvarov::formats {

inline constexpr uint32_t kBitmapInfoHeaderSize = 40;
inline constexpr uint32_t kBitmapFileHeaderSize = 14;

// Byte offsets of the BITMAPFILEHEADER fields, and the bfType every .bmp
// file begins with.
inline constexpr uint32_t kBfTypeOffset = 0;
inline constexpr uint32_t kBfSizeOffset = 2;         // the file's length
inline constexpr uint32_t kBfOffBitsOffset = 10;     // where the pixel rows start
inline constexpr uint16_t kBitmapFileType = 0x4D42;  // "BM"

// Byte offsets of the BITMAPINFOHEADER fields that are read or changed.
inline constexpr uint32_t kBiSizeOffset = 0;
inline constexpr uint32_t kBiWidthOffset = 4;
inline constexpr uint32_t kBiHeightOffset = 8;
inline constexpr uint32_t kBiPlanesOffset = 12;
inline constexpr uint32_t kBiBitCountOffset = 14;
inline constexpr uint32_t kBiCompressionOffset = 16;
inline constexpr uint32_t kBiSizeImageOffset = 20;
inline constexpr uint32_t kBiClrUsedOffset = 32;

struct BitmapInfoHeader {
  uint32_t biSize = 0;
  int32_t biWidth = 0;
  int32_t biHeight = 0;
  uint16_t biPlanes = 0;
  uint16_t biBitCount = 0;
  uint32_t biCompression = 0;
  uint32_t biSizeImage = 0;
  uint32_t biClrUsed = 0;
};

// The header at the start of `bytes`; bytes that are not there (fewer than
// 40) read as zero.
BitmapInfoHeader ReadBitmapInfoHeader(ByteView bytes);

// Colour-table entries as the header states them: biClrUsed, or by
// biBitCount alone (1: 2, 4: 16, 8: 256, else 0) when biClrUsed is 0.
// Drawing takes this whole and refuses a table of more than 256 entries.
uint32_t DibDeclaredColorCount(const BitmapInfoHeader& header);
// DibDeclaredColorCount truncated to 16 bits, as the engine sizes the table
// of the images it reads and writes.
uint16_t DibColorCount(const BitmapInfoHeader& header);
// DibColorCount × 4, truncated to 16 bits.
uint16_t DibPaletteSize(const BitmapInfoHeader& header);
// (biBitCount × biPlanes × biWidth + 31) >> 3 with the two low bits cleared,
// in wrapping 32-bit two's-complement arithmetic, so hostile headers give a
// defined (if meaningless) value.
int32_t DibBytesPerLine(const BitmapInfoHeader& header);
// Offset of the XOR rows from the start of the bitmap: biSize + palette,
// computed wide so that it cannot wrap.
uint64_t DibXorBits(const BitmapInfoHeader& header);
// The true length of one row of `bitsPerPixel` × `width` pixels padded to
// 32 bits, or none when the width is negative or the length passes 2^31.
std::optional<uint32_t> DibRowBytes(uint32_t bitsPerPixel, int32_t width);

}  // namespace tesvarov::formats
