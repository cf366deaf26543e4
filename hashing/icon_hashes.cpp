/*
 * Computes an icon group's hashes: SHA-256 of the .ico bytes WriteIco writes into memory, SHA-256
 * of one image's stored bytes, and a difference hash of the group's largest image once it is
 * rendered to RGBA. LargestImage chooses the image that MainIconDifferenceHash passes on to
 * ImageDifferenceHash. Any failure to write, render or hash is returned unchanged.
 */
#include "hashing/icon_hashes.h"

#include "hashing/difference_hash.h"
#include "iconengine/ico_file_writer.h"
#include "imaging/icon_image_rendering.h"
#include "platform/memory_sink.h"

namespace tesvarov::hashing {

platform::Result<Sha256Digest> GroupIcoSha256(const iconengine::IconImageSet& set) {
  platform::MemorySink written;
  // The whole file is built in memory first; a failed write returns before any hashing.
  if (const platform::Status wrote = iconengine::WriteIco(set, written); !wrote) {
    return wrote.failure();
  }
  return Sha256(written.bytes());
}

platform::Result<Sha256Digest> ImageSha256(const iconengine::IconImage& image) {
  return Sha256(image.View().bytes());
}

std::optional<uint32_t> LargestImage(const iconengine::IconImageSet& set) {
  std::optional<uint32_t> largest;
  uint64_t largestPixels = 0;
  for (uint32_t i = 0; i < set.imageCount; ++i) {
    const iconengine::IconImage& image = set.images[i];
    // A negative width or height counts as no pixels.
    const uint64_t pixels = static_cast<uint64_t>(image.width < 0 ? 0 : image.width) *
                            static_cast<uint64_t>(image.height < 0 ? 0 : image.height);
    // Only a strictly larger image replaces the current choice, so the first of equals stays. A
    // 48×48 image at 32 bits replaces one at 8 bits, but not an earlier 48×48 image at 32 bits.
    if (!largest || pixels > largestPixels ||
        (pixels == largestPixels && image.bitsPerPixel > set.images[*largest].bitsPerPixel)) {
      largest = i;
      largestPixels = pixels;
    }
  }
  return largest;
}

platform::Result<uint64_t> ImageDifferenceHash(const iconengine::IconImage& image) {
  const platform::Result<imaging::RgbaImage> drawn = imaging::RenderImage(image);
  if (!drawn) return drawn.failure();
  return DifferenceHash(*drawn);
}

platform::Result<uint64_t> MainIconDifferenceHash(const iconengine::IconImageSet& set) {
  const std::optional<uint32_t> largest = LargestImage(set);
  if (!largest) return platform::FailureOf(platform::FailureKind::kNoImages);
  return ImageDifferenceHash(set.images[*largest]);
}

}  // namespace tesvarov::hashing
