// EncodePng with libspng (Linux).
#include "imaging/png_writing.h"

#include <cstdlib>
#include <memory>

#include "imaging/spng_context.h"

namespace tesvarov::imaging {
namespace {

// libspng hands this level to zlib's deflate, whose levels run 0 to 9.
constexpr int kCompressionLevel = 2;

// Releases the buffer spng_get_png_buffer hands over, which the caller owns and frees with free().
struct FreeWithFree {
  void operator()(void* block) const { std::free(block); }
};

// As in decoding, only out of memory is told apart; any other error is an encoding failure.
platform::Failure EncodingFailure(int error) {
  return platform::FailureOf(error == SPNG_EMEM ? platform::FailureKind::kOutOfMemory
                                                : platform::FailureKind::kCannotEncode);
}

}  // namespace

platform::Status EncodePng(const RgbaImage& image, platform::ByteSink& sink) {
  // A zero side, or pixels not exactly width×height×4 bytes (16×16 needs 1024), is refused before
  // libspng is loaded.
  if (image.width == 0 || image.height == 0 ||
      image.pixels.size() != size_t{image.width} * image.height * 4) {
    return platform::FailureOf(platform::FailureKind::kCannotEncode);
  }
  const platform::Result<const PngLibrary*> library = Png();
  if (!library) return library.failure();
  const PngLibrary* spng = *library;
  SpngContext context = NewSpngContext(*spng, SPNG_CTX_ENCODER);
  if (!context) return platform::FailureOf(platform::FailureKind::kOutOfMemory);
  spng_ctx* png = context.get();
  spng_ihdr header{};
  header.width = image.width;
  header.height = image.height;
  header.bit_depth = 8;
  header.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  // Icons are small: fast deflate costs a few per cent in size and saves
  // most of the encoding time, which counts when a folder is thumbnailed.
  int error = spng->setOption(png, SPNG_ENCODE_TO_BUFFER, 1);
  // Each step runs only when the one before succeeded; the first error ends the chain.
  if (error == 0) error = spng->setOption(png, SPNG_IMG_COMPRESSION_LEVEL, kCompressionLevel);
  if (error == 0) error = spng->setHeader(png, &header);
  if (error == 0) {
    error = spng->encodeImage(png, image.pixels.data(), image.pixels.size(), SPNG_FMT_PNG,
                              SPNG_ENCODE_FINALIZE);
  }
  if (error != 0) return EncodingFailure(error);
  size_t length = 0;
  // Nothing reaches the sink until encoding is complete, so a failure leaves it untouched; the
  // buffer is freed on every return after this.
  const std::unique_ptr<void, FreeWithFree> buffer(spng->getPngBuffer(png, &length, &error));
  if (error != 0) return EncodingFailure(error);
  if (!buffer) return platform::FailureOf(platform::FailureKind::kCannotEncode);
  return sink.Write({static_cast<const uint8_t*>(buffer.get()), length});
}

}  // namespace tesvarov::imaging
