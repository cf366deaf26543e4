#include "imaging/best_png.h"

#include <iterator>
#include <optional>
#include <string_view>

#include "formats/byte_view.h"
#include "imaging/best_image.h"
#include "imaging/png_writing.h"
#include "platform/memory_sink.h"

namespace tesvarov::imaging {
namespace {

constexpr uint64_t kSignatureSize = 8;
constexpr uint64_t kChunkOverhead = 12;  // length, type and CRC
constexpr uint64_t kIhdrBitDepthAt = kSignatureSize + 8 + 8;
constexpr uint64_t kIhdrColourTypeAt = kIhdrBitDepthAt + 1;
constexpr uint8_t kRgbaColourType = 6;

// The gamma and chromaticities of sRGB as a PNG records them (gamma 1/2.2
// and the sRGB primaries), which is how a PNG without them is shown.
constexpr uint32_t kSrgbGamma = 45455;
constexpr uint32_t kSrgbChromaticities[] = {31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000};

// Whether a chunk makes the image look other than its pixels shown as sRGB.
bool ChangesTheLook(std::string_view type, formats::ByteView data) {
  if (type == "gAMA") return data.Be32(0) != kSrgbGamma;
  if (type == "cHRM") {
    for (uint32_t i = 0; i < std::size(kSrgbChromaticities); ++i) {
      if (data.Be32(uint64_t{i} * 4) != kSrgbChromaticities[i]) return true;
    }
    return false;
  }
  return type == "iCCP" || type == "sBIT";
}

// Whether the PNG's pixels, as 8-bit RGBA shown as sRGB, are all there is
// to it.
bool IsPlainRgbaPng(formats::ByteView png) {
  if (png.U8(kIhdrBitDepthAt) != 8 || png.U8(kIhdrColourTypeAt) != kRgbaColourType) return false;
  uint64_t at = kSignatureSize;
  while (const std::optional<uint32_t> length = png.Be32(at)) {
    const std::optional<formats::ByteView> type = png.Sub(at + 4, 4);
    const std::optional<formats::ByteView> data = png.Sub(at + 8, *length);
    if (!type || !data) return false;
    const std::string_view name(reinterpret_cast<const char*>(type->bytes().data()), 4);
    if (ChangesTheLook(name, *data)) return false;
    if (name == "IEND") return true;
    at += kChunkOverhead + *length;
  }
  return false;
}

}  // namespace

platform::Status WriteBestImagePng(const iconengine::IconImageSet& set, uint32_t size,
                                   platform::ByteSink& sink) {
  platform::Result<BestImage> best = DrawBestImage(set, size);
  if (!best) return best.failure();
  const iconengine::IconImage& chosen = set.images[best->index];
  if (chosen.isPng && !best->scaled && IsPlainRgbaPng(chosen.View())) {
    return sink.Write(chosen.View().bytes());
  }
  return EncodePng(best->image, sink);
}

platform::Result<std::vector<uint8_t>> BestImagePng(const iconengine::IconImageSet& set,
                                                    uint32_t size) {
  platform::MemorySink png;
  if (const platform::Status written = WriteBestImagePng(set, size, png); !written) {
    return written.failure();
  }
  return std::vector<uint8_t>(png.bytes().begin(), png.bytes().end());
}

}  // namespace tesvarov::imaging
