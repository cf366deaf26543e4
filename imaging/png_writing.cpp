#include "imaging/png_writing.h"

#include <cstdlib>
#include <memory>

#include "iconengine/replacing_file.h"
#include "imaging/spng_context.h"

namespace tesvarov::imaging {
namespace {

constexpr int kCompressionLevel = 2;

struct FreeWithFree {
  void operator()(void* block) const { std::free(block); }
};

}  // namespace

std::optional<std::vector<uint8_t>> EncodePng(const RgbaImage& image) {
  if (image.width == 0 || image.height == 0 ||
      image.pixels.size() != size_t{image.width} * image.height * 4) {
    return std::nullopt;
  }
  const PngLibrary* spng = Png();
  if (spng == nullptr) return std::nullopt;
  SpngContext context = NewSpngContext(*spng, SPNG_CTX_ENCODER);
  if (!context) return std::nullopt;
  spng_ctx* png = context.get();
  spng_ihdr header{};
  header.width = image.width;
  header.height = image.height;
  header.bit_depth = 8;
  header.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  // Icons are small: fast deflate costs a few per cent in size and saves
  // most of the encoding time, which counts when a folder is thumbnailed.
  if (spng->setOption(png, SPNG_ENCODE_TO_BUFFER, 1) != 0 ||
      spng->setOption(png, SPNG_IMG_COMPRESSION_LEVEL, kCompressionLevel) != 0 ||
      spng->setHeader(png, &header) != 0 ||
      spng->encodeImage(png, image.pixels.data(), image.pixels.size(), SPNG_FMT_PNG,
                        SPNG_ENCODE_FINALIZE) != 0) {
    return std::nullopt;
  }
  size_t length = 0;
  int error = 0;
  const std::unique_ptr<void, FreeWithFree> buffer(spng->getPngBuffer(png, &length, &error));
  if (!buffer || error != 0) return std::nullopt;
  const auto* bytes = static_cast<const uint8_t*>(buffer.get());
  return std::vector<uint8_t>(bytes, bytes + length);
}

bool WritePng(const char* path, const RgbaImage& image) {
  const std::optional<std::vector<uint8_t>> png = EncodePng(image);
  if (!png || png->size() > UINT32_MAX) return false;
  iconengine::ReplacingFile file;
  return file.Begin(path) && file.Write(png->data(), static_cast<uint32_t>(png->size())) &&
         file.Commit();
}

}  // namespace tesvarov::imaging
