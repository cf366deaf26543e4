#include "iconengine/bmp_file_writer.h"

#include <cstring>

#include "formats/byte_store.h"
#include "iconengine/replacing_file.h"

namespace tesvarov::iconengine {
namespace {

// The header's row length as DIBs count it equals the true one: a width
// that makes biBitCount × biPlanes × biWidth wrap gives a row length that
// describes a different picture (or none), and such a header is no bitmap.
bool RowsAreExact(const IconImage& image) {
  const std::optional<uint32_t> rowBytes = formats::DibRowBytes(image.bitsPerPixel, image.width);
  if (!rowBytes || static_cast<int64_t>(*rowBytes) != formats::DibBytesPerLine(image.header)) {
    return false;
  }
  return static_cast<uint64_t>(*rowBytes) * static_cast<uint64_t>(image.height) <= 0xFFFFFFFFULL;
}

// The two pieces of a bitmap file, worked out before anything is written.
struct BmpPieces {
  uint8_t headers[formats::kBitmapFileHeaderSize + formats::kBitmapInfoHeaderSize] = {};
  std::span<const uint8_t> rest;  // the image's bytes behind its BITMAPINFOHEADER
};

platform::Status LayOut(const IconImage& image, BmpPieces* pieces) {
  if (!IsWritableAsBitmap(image))
    return platform::FailureOf(platform::FailureKind::kNotWritableAsBmp);

  // The real biSize counts, so that the pixel rows of an image with a larger
  // header still start where bfOffBits says.
  const uint32_t colourPartSize = image.xorBits;  // biSize + colour table
  const uint32_t bitmapSize = image.andBits;      // ... + XOR rows
  if (bitmapSize > UINT32_MAX - formats::kBitmapFileHeaderSize) {
    return platform::FailureOf(platform::FailureKind::kTooLarge);
  }
  const uint32_t offBits = formats::kBitmapFileHeaderSize + colourPartSize;
  const uint32_t fileSize = formats::kBitmapFileHeaderSize + bitmapSize;

  // The file header and the image's header with biHeight halved, in a
  // copy: the image itself is never changed.
  const std::span<uint8_t> out(pieces->headers);
  formats::PutLe16(out, formats::kBfTypeOffset, formats::kBitmapFileType);
  formats::PutLe32(out, formats::kBfSizeOffset, fileSize);
  formats::PutLe32(out, formats::kBfOffBitsOffset, offBits);
  std::memcpy(pieces->headers + formats::kBitmapFileHeaderSize, image.bits.data(),
              formats::kBitmapInfoHeaderSize);
  formats::PutLe32(out, formats::kBitmapFileHeaderSize + formats::kBiHeightOffset,
                   static_cast<uint32_t>(image.header.biHeight / 2));
  pieces->rest = image.bits.bytes().subspan(formats::kBitmapInfoHeaderSize,
                                            bitmapSize - formats::kBitmapInfoHeaderSize);
  return {};
}

platform::Status WritePieces(const BmpPieces& pieces, platform::ByteSink& sink) {
  if (const platform::Status written = sink.Write(pieces.headers); !written) return written;
  return sink.Write(pieces.rest);
}

}  // namespace

bool IsWritableAsBitmap(const IconImage& image) {
  // The header must be a whole BITMAPINFOHEADER (or a larger one that starts
  // with it), and the colour table and XOR rows it describes must be there:
  // everything written below is read from the image's own bytes. A bitmap
  // without pixels, or with a negative width, is no picture for any reader.
  return !image.isPng && image.isComplete &&
         image.header.biSize >= formats::kBitmapInfoHeaderSize && image.width > 0 &&
         image.height > 0 && RowsAreExact(image);
}

platform::Status WriteBmp(const IconImage& image, platform::ByteSink& sink) {
  BmpPieces pieces;
  if (const platform::Status laidOut = LayOut(image, &pieces); !laidOut) return laidOut;
  return WritePieces(pieces, sink);
}

platform::Status WriteBmpFile(platform::Platform& system, const char* targetPath,
                              const IconImage& image) {
  BmpPieces pieces;
  if (const platform::Status laidOut = LayOut(image, &pieces); !laidOut) return laidOut;
  return ReplacingFile::WriteWhole(
      system, targetPath, [&](platform::ByteSink& file) { return WritePieces(pieces, file); });
}

}  // namespace tesvarov::iconengine
