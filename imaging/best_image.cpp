#include "imaging/best_image.h"

#include <optional>
#include <utility>

#include "imaging/icon_image_rendering.h"
#include "imaging/image_choice.h"
#include "imaging/scaling.h"
#include "platform/failure.h"

namespace tesvarov::imaging {

platform::Result<BestImage> DrawBestImage(const iconengine::IconImageSet& set, uint32_t size) {
  std::optional<platform::Failure> firstFailure;
  for (const uint32_t index : ImagesInPreferenceOrder(set, size)) {
    platform::Result<RgbaImage> drawn = RenderImage(set.images[index]);
    if (!drawn) {
      if (!firstFailure) firstFailure = drawn.failure();
      continue;
    }
    const FittedSize fitted = FitInside(drawn->width, drawn->height, size);
    BestImage best;
    best.index = index;
    best.scaled = fitted.width != drawn->width || fitted.height != drawn->height;
    best.image = best.scaled ? ScaleToFit(*drawn, size) : std::move(*drawn);
    return best;
  }
  if (firstFailure) return *firstFailure;
  return platform::FailureOf(platform::FailureKind::kNoImages);
}

}  // namespace tesvarov::imaging
