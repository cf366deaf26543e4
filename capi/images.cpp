// A group's images: their count, what each is, its bytes and its pixels.
#include "capi/failure_status.h"
#include "capi/handed_out.h"
#include "capi/source_handle.h"
#include "iconengine/icon_image_set.h"
#include "imaging/icon_image_rendering.h"
#include "tesvarov/tesvarov.h"

using tesvarov::capi::ClearOut;
using tesvarov::capi::FindGroup;
using tesvarov::capi::FindImage;
using tesvarov::capi::HandOut;
using tesvarov::capi::Report;
namespace iconengine = tesvarov::iconengine;
namespace imaging = tesvarov::imaging;
namespace platform = tesvarov::platform;

tesvarov_status tesvarov_image_count(tesvarov_source* source, size_t group, size_t* count,
                                     tesvarov_failure* failure) {
  // The count is cleared first so that every failure leaves it at 0; a null `count` is an invalid
  // argument.
  if (count != nullptr) *count = 0;
  if (count == nullptr) return Report(failure, TESVAROV_INVALID_ARGUMENT);
  tesvarov_status status = TESVAROV_OK;
  const iconengine::IconImageSet* set = FindGroup(source, group, failure, &status);
  if (set == nullptr) return status;
  *count = set->imageCount;
  return Report(failure, TESVAROV_OK);
}

tesvarov_status tesvarov_image_info_of(tesvarov_source* source, size_t group, size_t image,
                                       tesvarov_image_info* info, tesvarov_failure* failure) {
  // The value-initialised struct gives zero for every field, so a failed call hands back zero
  // sides, zero depth, is_png 0 and size 0.
  if (info != nullptr) *info = tesvarov_image_info{};
  if (info == nullptr) return Report(failure, TESVAROV_INVALID_ARGUMENT);
  tesvarov_status status = TESVAROV_OK;
  const iconengine::IconImage* found = FindImage(source, group, image, failure, &status);
  if (found == nullptr) return status;
  info->width = found->width;
  info->height = found->height;
  info->bits_per_pixel = found->bitsPerPixel;
  // The flag is normalised to exactly 0 or 1 for the C struct.
  info->is_png = found->isPng ? 1 : 0;
  // The size is the byte count of the image's view, narrowed to the struct's 32-bit field.
  info->size = static_cast<uint32_t>(found->View().size());
  return Report(failure, TESVAROV_OK);
}

tesvarov_status tesvarov_image_bytes(tesvarov_source* source, size_t group, size_t image,
                                     uint8_t** bytes, size_t* size, tesvarov_failure* failure) {
  // ClearOut skips null pointers itself, so it runs before the check; a non-null output is cleared
  // even when the other one is null.
  ClearOut(bytes, size);
  if (bytes == nullptr || size == nullptr) return Report(failure, TESVAROV_INVALID_ARGUMENT);
  tesvarov_status status = TESVAROV_OK;
  const iconengine::IconImage* found = FindImage(source, group, image, failure, &status);
  if (found == nullptr) return status;
  // HandOut copies the view's bytes into a new block, so the caller's buffer outlives the source
  // and is released with tesvarov_free.
  return HandOut(found->View().bytes(), bytes, size, failure);
}

tesvarov_status tesvarov_image_rgba(tesvarov_source* source, size_t group, size_t image,
                                    uint8_t** pixels, uint32_t* width, uint32_t* height,
                                    tesvarov_failure* failure) {
  ClearOut(pixels, width, height);
  if (pixels == nullptr || width == nullptr || height == nullptr) {
    return Report(failure, TESVAROV_INVALID_ARGUMENT);
  }
  tesvarov_status status = TESVAROV_OK;
  const iconengine::IconImage* found = FindImage(source, group, image, failure, &status);
  if (found == nullptr) return status;
  // The image is drawn again on each call, and nothing drawn is kept in the source; a drawing
  // failure leaves all three outputs cleared.
  const platform::Result<imaging::RgbaImage> drawn = imaging::RenderImage(*found);
  if (!drawn) return Report(failure, drawn.failure());
  // HandOut copies the pixels, so the drawn image is released when `drawn` goes out of scope.
  return HandOut(*drawn, pixels, width, height, failure);
}
