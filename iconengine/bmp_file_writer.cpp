#include "iconengine/bmp_file_writer.h"

#include <cstring>

#include "iconengine/byte_order.h"
#include "iconengine/replacing_file.h"

namespace tesvarov::iconengine {
namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint16_t kBitmapSignature = 0x4D42;  // "BM"

}  // namespace

bool IsWritableAsBitmap(const IconImage& image) {
  // The header must be a whole BITMAPINFOHEADER (or a larger one that starts
  // with it), and the colour table and XOR rows it describes must be there:
  // everything written below is read from the image's own bytes. A bitmap
  // without pixels, or with a negative width, is no picture for any reader.
  return !image.isPng && image.isComplete && image.header.biSize >= kBitmapInfoHeaderSize &&
         image.width > 0 && image.height > 0;
}

int WriteBmpFile(const char* targetPath, IconImage& image) {
  if (!IsWritableAsBitmap(image)) return 0;

  // The real biSize counts, so that the pixel rows of an image with a larger
  // header still start where bfOffBits says.
  const uint32_t colourPartSize = image.xorBits;  // biSize + colour table
  const uint32_t bitmapSize = image.andBits;      // ... + XOR rows
  if (bitmapSize > UINT32_MAX - kFileHeaderSize) return 0;
  const uint32_t offBits = kFileHeaderSize + colourPartSize;
  const uint32_t fileSize = kFileHeaderSize + bitmapSize;

  // The file header and the image's header with biHeight halved, from a
  // copy: the image itself is never changed.
  uint8_t headers[kFileHeaderSize + kBitmapInfoHeaderSize] = {};
  StoreLe16(headers, kBitmapSignature);
  StoreLe32(headers + 2, fileSize);
  StoreLe32(headers + 10, offBits);
  uint8_t* infoHeader = headers + kFileHeaderSize;
  std::memcpy(infoHeader, image.bits.data(), kBitmapInfoHeaderSize);
  StoreLe32(infoHeader + kBiHeightOffset, static_cast<uint32_t>(image.header.biHeight / 2));

  ReplacingFile file;
  if (!file.Begin(targetPath)) return 0;
  if (!file.Write(headers, sizeof headers)) return 0;
  if (!file.Write(image.bits.data() + kBitmapInfoHeaderSize, bitmapSize - kBitmapInfoHeaderSize)) {
    return 0;
  }
  return file.Commit() ? 1 : 0;
}

}  // namespace tesvarov::iconengine
