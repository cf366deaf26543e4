// DecodePng with libspng (Linux).
#include "imaging/png_decoding.h"

#include <cstddef>

#include "imaging/spng_context.h"

namespace tesvarov::imaging {
namespace {

// Ancillary chunks an icon has no use for are still read; these caps keep
// text and other chunks from taking more memory than the pixels could.
constexpr size_t kMaxChunkBytes = 1U << 20;
// The first cap bounds any one chunk, this one all the chunks kept together: 1 MiB and 4 MiB.
constexpr size_t kMaxChunkCacheBytes = 4U << 20;

platform::Failure DecodingFailure(int error) {
  // Only running out of memory is told apart; every other libspng error counts as a broken PNG.
  if (error == SPNG_EMEM) return platform::FailureOf(platform::FailureKind::kOutOfMemory);
  return platform::CannotDraw(platform::DrawingProblem::kBadPng);
}

}  // namespace

platform::Result<RgbaImage> DecodePng(formats::ByteView bytes) {
  const platform::Result<const PngLibrary*> library = Png();
  if (!library) return library.failure();
  const PngLibrary* spng = *library;
  SpngContext context = NewSpngContext(*spng, 0);
  if (!context) return platform::FailureOf(platform::FailureKind::kOutOfMemory);
  spng_ctx* png = context.get();
  // The limits go in before any chunk is read; failing to set them or the buffer is also a bad
  // PNG.
  if (spng->setImageLimits(png, kMaxImageSide, kMaxImageSide) != 0 ||
      spng->setChunkLimits(png, kMaxChunkBytes, kMaxChunkCacheBytes) != 0 ||
      spng->setPngBuffer(png, bytes.bytes().data(), bytes.bytes().size()) != 0) {
    return platform::CannotDraw(platform::DrawingProblem::kBadPng);
  }
  spng_ihdr header{};
  const int headerError = spng->getHeader(png, &header);
  // Sides libspng rejects, zero or beyond its own or the limits set above, become a bad size
  // rather than a bad PNG.
  if (headerError == SPNG_EWIDTH || headerError == SPNG_EHEIGHT ||
      headerError == SPNG_EUSER_WIDTH || headerError == SPNG_EUSER_HEIGHT) {
    return platform::CannotDraw(platform::DrawingProblem::kBadSize);
  }
  if (headerError != 0) return DecodingFailure(headerError);
  // Checked again whatever libspng allowed, so every decoded image has sides from 1 to
  // kMaxImageSide.
  if (header.width == 0 || header.height == 0 || header.width > kMaxImageSide ||
      header.height > kMaxImageSide) {
    return platform::CannotDraw(platform::DrawingProblem::kBadSize);
  }
  size_t decodedSize = 0;
  // The size libspng will write must equal an RGBA image of these sides, e.g. 48×48 gives 9216
  // bytes, because decodeImage fills the buffer NewRgbaImage makes.
  if (spng->decodedImageSize(png, SPNG_FMT_RGBA8, &decodedSize) != 0 ||
      decodedSize != size_t{header.width} * header.height * 4) {
    return platform::CannotDraw(platform::DrawingProblem::kBadPng);
  }
  platform::Result<RgbaImage> decoded = NewRgbaImage(header.width, header.height);
  if (!decoded) return decoded.failure();
  // SPNG_DECODE_TRNS applies a tRNS chunk to alpha.
  const int decodeError = spng->decodeImage(png, decoded->pixels.data(), decoded->pixels.size(),
                                            SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
  if (decodeError != 0) return DecodingFailure(decodeError);
  return decoded;
}

}  // namespace tesvarov::imaging
