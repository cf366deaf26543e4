// The best image of a group for a size, as the thumbnailer shows it: as
// pixels or as the bytes of a PNG file.
#include <optional>
#include <utility>

#include "capi/failure_status.h"
#include "capi/handed_out.h"
#include "capi/source_handle.h"
#include "imaging/best_image.h"
#include "imaging/best_png.h"
#include "platform/memory_sink.h"
#include "tesvarov/tesvarov.h"

using tesvarov::capi::ClearOut;
using tesvarov::capi::FindGroup;
using tesvarov::capi::HandOut;
using tesvarov::capi::Report;
namespace iconengine = tesvarov::iconengine;
namespace imaging = tesvarov::imaging;
namespace platform = tesvarov::platform;

namespace {

// The group's images, for a size that is one: null, with `*status`, when
// the size is 0 or the group cannot be found or read.
const iconengine::IconImageSet* GroupForSize(tesvarov_source* source, size_t group, uint32_t size,
                                             tesvarov_failure* failure, tesvarov_status* status) {
  if (size == 0) {
    *status = Report(failure, TESVAROV_INVALID_ARGUMENT);
    return nullptr;
  }
  return FindGroup(source, group, failure, status);
}

// The group's best image for `size`, drawn; the status of why not.
tesvarov_status DrawBest(tesvarov_source* source, size_t group, uint32_t size,
                         tesvarov_failure* failure, std::optional<imaging::BestImage>* best) {
  tesvarov_status status = TESVAROV_OK;
  const iconengine::IconImageSet* set = GroupForSize(source, group, size, failure, &status);
  if (set == nullptr) return status;
  platform::Result<imaging::BestImage> drawn = imaging::DrawBestImage(*set, size);
  if (!drawn) return Report(failure, drawn.failure());
  best->emplace(std::move(*drawn));
  return TESVAROV_OK;
}

}  // namespace

tesvarov_status tesvarov_best_rgba(tesvarov_source* source, size_t group, uint32_t size,
                                   uint8_t** pixels, uint32_t* width, uint32_t* height,
                                   tesvarov_failure* failure) {
  ClearOut(pixels, width, height);
  if (pixels == nullptr || width == nullptr || height == nullptr) {
    return Report(failure, TESVAROV_INVALID_ARGUMENT);
  }
  std::optional<imaging::BestImage> best;
  if (const tesvarov_status status = DrawBest(source, group, size, failure, &best);
      status != TESVAROV_OK) {
    return status;
  }
  return HandOut(best->image, pixels, width, height, failure);
}

tesvarov_status tesvarov_best_png(tesvarov_source* source, size_t group, uint32_t size,
                                  uint8_t** bytes, size_t* byte_count, tesvarov_failure* failure) {
  ClearOut(bytes, byte_count);
  if (bytes == nullptr || byte_count == nullptr) return Report(failure, TESVAROV_INVALID_ARGUMENT);
  tesvarov_status status = TESVAROV_OK;
  const iconengine::IconImageSet* set = GroupForSize(source, group, size, failure, &status);
  if (set == nullptr) return status;
  platform::MemorySink png;
  if (const platform::Status written = imaging::WriteBestImagePng(*set, size, png); !written) {
    return Report(failure, written.failure());
  }
  return HandOut(png, bytes, byte_count, failure);
}
