/*
 * Builds image sets and derives each image's fields from its bytes. NewIconImageSet makes empty
 * records, a reader fills bits and byteCount, and SetupIconImage then sets size, depth and the XOR
 * and AND locations, clamped to the bytes present.
 */
#include "iconengine/icon_image_set.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "formats/png_header.h"

namespace tesvarov::iconengine {

platform::Result<IconImageSetPtr> NewIconImageSet(uint32_t imageCount) {
  IconImageSetPtr set(new (std::nothrow) IconImageSet);
  if (!set) return platform::FailureOf(platform::FailureKind::kOutOfMemory);
  if (imageCount > 0) {
    // With no images the array stays null and the set still succeeds, with count 0.
    set->images.reset(new (std::nothrow) IconImage[imageCount]);
    if (!set->images) return platform::FailureOf(platform::FailureKind::kOutOfMemory);
  }
  set->imageCount = imageCount;
  return set;
}

void StoreSourceName(char (&field)[kMaxPath], const char* path) {
  // A path longer than 259 characters keeps its first 259 and the zero after them.
  size_t length = std::min(std::strlen(path), static_cast<size_t>(kMaxPath - 1));
  std::memcpy(field, path, length);
  field[length] = '\0';
}

void SetupIconImage(IconImage& image) {
  const formats::ByteView bytes = image.View();
  const uint32_t count = image.byteCount;

  image.isPng = formats::IsPngImage(bytes);
  if (image.isPng) {
    // Without a whole IHDR the image has no size: zeros, which nothing draws.
    const formats::PngImageInfo info =
        formats::ReadPngImageInfo(bytes).value_or(formats::PngImageInfo{});
    image.header = formats::BitmapInfoHeader{};
    image.width = info.width;
    image.height = info.height;
    image.bitsPerPixel = info.bitsPerPixel;
    image.xorBits = count;
    image.andBits = count;
    image.isComplete = false;
    return;
  }

  const formats::BitmapInfoHeader& header = image.header = formats::ReadBitmapInfoHeader(bytes);
  image.width = header.biWidth;
  // Icon DIBs store the XOR and AND rows together, so the header's height is twice the image's: 64
  // gives 32.
  image.height = header.biHeight / 2;
  image.bitsPerPixel = static_cast<uint32_t>(header.biPlanes) * header.biBitCount;

  const int64_t xorStart = static_cast<int64_t>(formats::DibXorBits(header));
  const int64_t xorLength = static_cast<int64_t>(formats::DibBytesPerLine(header)) * image.height;
  // A negative row length adds nothing to the end and makes isComplete false below.
  const int64_t xorEnd = xorStart + std::max<int64_t>(xorLength, 0);
  image.xorBits = static_cast<uint32_t>(std::min<int64_t>(xorStart, count));
  // Example: a 1000-byte image whose XOR rows start at 40 and end at 4136 gets xorBits 40 and
  // andBits 1000, and isComplete false.
  image.andBits = static_cast<uint32_t>(std::clamp<int64_t>(xorEnd, image.xorBits, count));
  image.isComplete = count >= formats::kBitmapInfoHeaderSize && xorLength >= 0 && xorEnd <= count;
}

}  // namespace tesvarov::iconengine
