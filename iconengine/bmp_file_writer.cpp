#include "iconengine/bmp_file_writer.h"

#include <cstring>

#include "formats/byte_store.h"
#include "iconengine/replacing_file.h"

namespace tesvarov::iconengine {
namespace {

constexpr uint16_t kBitmapSignature = 0x4D42;  // "BM"

// The header's row length as DIBs count it equals the true one: a width
// that makes biBitCount × biPlanes × biWidth wrap gives a row length that
// describes a different picture (or none), and such a header is no bitmap.
bool RowsAreExact(const IconImage& image) {
  const std::optional<uint32_t> rowBytes = DibRowBytes(image.bitsPerPixel, image.width);
  if (!rowBytes || static_cast<int64_t>(*rowBytes) != DibBytesPerLine(image.header)) return false;
  return static_cast<uint64_t>(*rowBytes) * static_cast<uint64_t>(image.height) <= 0xFFFFFFFFULL;
}

}  // namespace

bool IsWritableAsBitmap(const IconImage& image) {
  // The header must be a whole BITMAPINFOHEADER (or a larger one that starts
  // with it), and the colour table and XOR rows it describes must be there:
  // everything written below is read from the image's own bytes. A bitmap
  // without pixels, or with a negative width, is no picture for any reader.
  return !image.isPng && image.isComplete && image.header.biSize >= kBitmapInfoHeaderSize &&
         image.width > 0 && image.height > 0 && RowsAreExact(image);
}

bool WriteBmpFile(const char* targetPath, const IconImage& image) {
  if (!IsWritableAsBitmap(image)) return false;

  // The real biSize counts, so that the pixel rows of an image with a larger
  // header still start where bfOffBits says.
  const uint32_t colourPartSize = image.xorBits;  // biSize + colour table
  const uint32_t bitmapSize = image.andBits;      // ... + XOR rows
  if (bitmapSize > UINT32_MAX - kBitmapFileHeaderSize) return false;
  const uint32_t offBits = kBitmapFileHeaderSize + colourPartSize;
  const uint32_t fileSize = kBitmapFileHeaderSize + bitmapSize;

  // The file header and the image's header with biHeight halved, from a
  // copy: the image itself is never changed.
  uint8_t headers[kBitmapFileHeaderSize + kBitmapInfoHeaderSize] = {};
  const std::span<uint8_t> out(headers);
  formats::PutLe16(out, 0, kBitmapSignature);
  formats::PutLe32(out, 2, fileSize);
  formats::PutLe32(out, 10, offBits);
  std::memcpy(headers + kBitmapFileHeaderSize, image.bits.data(), kBitmapInfoHeaderSize);
  formats::PutLe32(out, kBitmapFileHeaderSize + kBiHeightOffset,
                   static_cast<uint32_t>(image.header.biHeight / 2));

  ReplacingFile file;
  if (!file.Begin(targetPath)) return false;
  if (!file.Write(headers, sizeof headers)) return false;
  if (!file.Write(image.bits.data() + kBitmapInfoHeaderSize, bitmapSize - kBitmapInfoHeaderSize)) {
    return false;
  }
  return file.Commit();
}

}  // namespace tesvarov::iconengine
