// One icon with all of its images, each image's bytes as the source stores
// them plus the fields derived from its BITMAPINFOHEADER (or PNG header).
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "formats/byte_block.h"
#include "formats/byte_view.h"
#include "formats/dib_layout.h"
#include "platform/result.h"

namespace tesvarov::iconengine {

inline constexpr uint32_t kMaxPath = 260;

struct IconImage {
  int32_t width = 0;                 // biWidth, or the PNG's width
  int32_t height = 0;                // biHeight / 2 (the XOR rows), or the PNG's height
  uint32_t bitsPerPixel = 0;         // biPlanes × biBitCount, or the PNG's depth × channels
  formats::ByteBlock bits;           // the image's bytes, owned by the set
  uint32_t byteCount = 0;            // number of bytes in bits
  formats::BitmapInfoHeader header;  // the header at the start of bits, as read
  // Locations in bits as byte offsets from its start (the header is at 0).
  uint32_t xorBits = 0;
  uint32_t andBits = 0;
  bool isPng = false;
  // The header, colour table and XOR rows that the header describes all lie
  // within byteCount. Writers that read through the header need this.
  bool isComplete = false;

  // The image's bytes, for checked reading: never more than were allocated.
  formats::ByteView View() const {
    const uint32_t held = byteCount < bits.size() ? byteCount : bits.size();
    return formats::ByteView(std::span<const uint8_t>(bits.data(), bits.data() ? held : 0));
  }
};

struct IconImageSet {
  char icoFileName[kMaxPath] = {};
  char moduleFileName[kMaxPath] = {};
  uint32_t imageCount = 0;
  std::unique_ptr<IconImage[]> images;
};
using IconImageSetPtr = std::unique_ptr<IconImageSet>;

// A set with `imageCount` empty image records; kOutOfMemory when there is
// no memory for them.
platform::Result<IconImageSetPtr> NewIconImageSet(uint32_t imageCount);

// Copies a path into a name field, cut to fit (with its terminating zero).
void StoreSourceName(char (&field)[kMaxPath], const char* path);

// Fills the derived fields from bits and byteCount.
//
// Every location stays inside the image: xorBits and andBits are clamped to
// byteCount, so for an image that holds fewer bytes than its header
// describes they point at the end of what is there (andBits never before
// xorBits), and isComplete is false. A header cut short reads its missing
// bytes as zero. A PNG image takes width, height and bitsPerPixel from its
// IHDR chunk (zeros without one) and has no XOR or AND rows: both locations
// are byteCount.
void SetupIconImage(IconImage& image);

}  // namespace tesvarov::iconengine
