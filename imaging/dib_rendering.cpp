#include "imaging/dib_rendering.h"

#include <cstdint>
#include <optional>

#include "formats/dib_layout.h"

namespace tesvarov::imaging {
namespace {

constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kMaxColorTableEntries = 256;

struct Rgb {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
};

// Where the parts of a checked DIB lie; every view is wholly inside the image.
struct DibParts {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t bitsPerPixel = 0;
  formats::ByteView colorTable;  // RGBQUAD entries
  formats::ByteView xorRows;
  formats::ByteView andRows;
  uint32_t xorRowBytes = 0;
  uint32_t andRowBytes = 0;
  bool hasMask = true;  // false for a 32-bit image stored without its AND rows
};

bool IsIconDepth(uint32_t bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

platform::DrawingProblem LocateParts(formats::ByteView bytes, DibParts* parts) {
  const std::optional<uint32_t> headerSize = bytes.Le32(formats::kBiSizeOffset);
  if (headerSize && *headerSize < formats::kBitmapInfoHeaderSize) {
    return platform::DrawingProblem::kUnsupportedHeader;
  }
  if (bytes.size() < formats::kBitmapInfoHeaderSize) return platform::DrawingProblem::kTruncated;
  const formats::BitmapInfoHeader header = formats::ReadBitmapInfoHeader(bytes);
  if (header.biCompression != kBiRgb) return platform::DrawingProblem::kUnsupportedCompression;
  if (!IsIconDepth(header.biBitCount)) return platform::DrawingProblem::kUnsupportedDepth;
  // biHeight counts the XOR rows and the AND rows; bottom-up only.
  const int32_t xorHeight = header.biHeight / 2;
  if (header.biWidth <= 0 || xorHeight <= 0 ||
      static_cast<uint32_t>(header.biWidth) > kMaxImageSide ||
      static_cast<uint32_t>(xorHeight) > kMaxImageSide) {
    return platform::DrawingProblem::kBadSize;
  }
  parts->width = static_cast<uint32_t>(header.biWidth);
  parts->height = static_cast<uint32_t>(xorHeight);
  parts->bitsPerPixel = header.biBitCount;

  // Deeper images may carry a colour table too, which is skipped.
  const uint32_t colors = formats::DibDeclaredColorCount(header);
  if (colors > kMaxColorTableEntries) return platform::DrawingProblem::kBadColorTable;

  // Both row lengths fit easily: sides are at most kMaxImageSide.
  parts->xorRowBytes = formats::DibRowBytes(parts->bitsPerPixel, header.biWidth).value_or(0);
  parts->andRowBytes = formats::DibRowBytes(1, header.biWidth).value_or(0);
  const uint64_t tableAt = header.biSize;
  const uint64_t xorAt = tableAt + uint64_t{colors} * 4;
  const uint64_t xorSize = uint64_t{parts->xorRowBytes} * parts->height;
  const uint64_t andAt = xorAt + xorSize;
  const uint64_t andSize = uint64_t{parts->andRowBytes} * parts->height;
  const std::optional<formats::ByteView> table = bytes.Sub(tableAt, uint64_t{colors} * 4);
  const std::optional<formats::ByteView> xorRows = bytes.Sub(xorAt, xorSize);
  if (!table || !xorRows) return platform::DrawingProblem::kTruncated;
  parts->colorTable = *table;
  parts->xorRows = *xorRows;
  const std::optional<formats::ByteView> andRows = bytes.Sub(andAt, andSize);
  if (andRows) {
    parts->andRows = *andRows;
    return platform::DrawingProblem::kNone;
  }
  // Favicons often store their 32-bit images without the mask, the image
  // ending right after its XOR rows; browsers draw them from their alpha.
  // A mask cut part-way, or one missing below 32 bits, leaves no way to
  // tell which pixels show.
  if (parts->bitsPerPixel != 32 || bytes.size() != andAt)
    return platform::DrawingProblem::kTruncated;
  parts->hasMask = false;
  return platform::DrawingProblem::kNone;
}

// Rows are stored bottom-up: the top row of the picture is the last stored.
uint64_t StoredRowStart(const DibParts& parts, uint32_t rowBytes, uint32_t y) {
  return uint64_t{rowBytes} * (parts.height - 1 - y);
}

// An index beyond the colour table draws black, as GDI does.
Rgb TableColor(const DibParts& parts, uint32_t index) {
  const uint64_t at = uint64_t{index} * 4;
  return Rgb{parts.colorTable.U8(at + 2).value_or(0), parts.colorTable.U8(at + 1).value_or(0),
             parts.colorTable.U8(at).value_or(0)};
}

// A 5-bit channel widened to 8 bits by repeating its top bits, as GDI does.
uint8_t Widen5(uint32_t value) {
  return static_cast<uint8_t>(((value & 31U) << 3) | ((value & 31U) >> 2));
}

// The colour of pixel x in the stored row that starts at `row`; the reads
// are within the XOR rows, which LocateParts checked.
Rgb XorColor(const DibParts& parts, uint64_t row, uint32_t x) {
  const formats::ByteView& bits = parts.xorRows;
  switch (parts.bitsPerPixel) {
    case 1: {
      const uint8_t byte = bits.U8(row + x / 8).value_or(0);
      return TableColor(parts, (byte >> (7 - x % 8)) & 1U);
    }
    case 4: {
      const uint8_t byte = bits.U8(row + x / 2).value_or(0);
      return TableColor(parts, x % 2 == 0 ? byte >> 4 : byte & 15U);
    }
    case 8:
      return TableColor(parts, bits.U8(row + x).value_or(0));
    case 16: {
      const uint32_t value = bits.Le16(row + uint64_t{x} * 2).value_or(0);
      return Rgb{Widen5(value >> 10), Widen5(value >> 5), Widen5(value)};
    }
    case 24: {
      const uint64_t at = row + uint64_t{x} * 3;
      return Rgb{bits.U8(at + 2).value_or(0), bits.U8(at + 1).value_or(0), bits.U8(at).value_or(0)};
    }
    default: {
      const uint64_t at = row + uint64_t{x} * 4;
      return Rgb{bits.U8(at + 2).value_or(0), bits.U8(at + 1).value_or(0), bits.U8(at).value_or(0)};
    }
  }
}

// The AND mask: a set bit leaves the screen showing through.
bool MaskedOut(const DibParts& parts, uint32_t x, uint32_t y) {
  const uint64_t row = StoredRowStart(parts, parts.andRowBytes, y);
  const uint8_t byte = parts.andRows.U8(row + x / 8).value_or(0);
  return ((byte >> (7 - x % 8)) & 1U) != 0;
}

// A 32-bit image uses its alpha channel unless every alpha byte is 0; then,
// as for the other depths, the AND mask decides. Without a mask the alpha
// channel decides whatever it holds.
bool UsesAlphaChannel(const DibParts& parts) {
  if (parts.bitsPerPixel != 32) return false;
  if (!parts.hasMask) return true;
  for (uint32_t y = 0; y < parts.height; ++y) {
    const uint64_t row = uint64_t{parts.xorRowBytes} * y;
    for (uint32_t x = 0; x < parts.width; ++x) {
      if (parts.xorRows.U8(row + uint64_t{x} * 4 + 3).value_or(0) != 0) return true;
    }
  }
  return false;
}

}  // namespace

platform::Result<RgbaImage> RenderDib(formats::ByteView bytes) {
  DibParts parts;
  const platform::DrawingProblem failure = LocateParts(bytes, &parts);
  if (failure != platform::DrawingProblem::kNone) return platform::CannotDraw(failure);
  const bool alphaChannel = UsesAlphaChannel(parts);
  platform::Result<RgbaImage> drawn = NewRgbaImage(parts.width, parts.height);
  if (!drawn) return drawn.failure();
  RgbaImage& image = *drawn;
  for (uint32_t y = 0; y < parts.height; ++y) {
    const uint64_t row = StoredRowStart(parts, parts.xorRowBytes, y);
    for (uint32_t x = 0; x < parts.width; ++x) {
      const Rgb color = XorColor(parts, row, x);
      uint8_t alpha = 0;
      if (alphaChannel) {
        alpha = parts.xorRows.U8(row + uint64_t{x} * 4 + 3).value_or(0);
      } else {
        alpha = MaskedOut(parts, x, y) ? 0 : 255;
      }
      uint8_t* pixel = image.Pixel(x, y);
      pixel[0] = color.red;
      pixel[1] = color.green;
      pixel[2] = color.blue;
      pixel[3] = alpha;
    }
  }
  return drawn;
}

}  // namespace tesvarov::imaging
