// Drawing one icon image from any bytes, as a DIB or through libspng as a
// PNG, then scaling it and encoding the result: nothing may be read past
// the image, and whatever is drawn must have the size it says and encode.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "iconengine/icon_image_set.h"
#include "imaging/imaging.h"
#include "platform/memory_sink.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tesvarov;
  if (size > UINT32_MAX) return 0;
  // Exactly the input's bytes, so the sanitizers see any read beyond them.
  iconengine::IconImage image;
  if (!image.bits.Allocate(static_cast<uint32_t>(size))) return 0;
  if (size > 0) std::memcpy(image.bits.data(), data, size);
  image.byteCount = static_cast<uint32_t>(size);
  iconengine::SetupIconImage(image);

  const platform::Result<imaging::RgbaImage> rendered = imaging::RenderImage(image);
  if (!rendered) {
    // A refusal says why: the drawing's reason, or libspng out of memory.
    const platform::Failure& failure = rendered.failure();
    const bool explained =
        (failure.kind == platform::FailureKind::kCannotDraw &&
         platform::DrawingProblemOf(failure) != platform::DrawingProblem::kNone) ||
        failure.kind == platform::FailureKind::kOutOfMemory;
    if (!explained) std::abort();
    return 0;
  }
  const imaging::RgbaImage& picture = *rendered;
  if (picture.width == 0 || picture.height == 0 || picture.width > imaging::kMaxImageSide ||
      picture.height > imaging::kMaxImageSide ||
      picture.pixels.size() != size_t{picture.width} * picture.height * 4) {
    std::abort();
  }
  const platform::Result<imaging::RgbaImage> scaled = imaging::ScaleToFit(picture, 48);
  if (!scaled) {
    if (scaled.failure().kind != platform::FailureKind::kOutOfMemory) std::abort();
    return 0;
  }
  if (scaled->width > 48 || scaled->height > 48) std::abort();
  platform::MemorySink png;
  if (!imaging::EncodePng(*scaled, png) || png.bytes().empty()) std::abort();
  return 0;
}
