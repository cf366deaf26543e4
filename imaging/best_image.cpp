/*
 * Walks a set's images in preference order for a size, rendering each until one succeeds, then
 * scales that one to fit when it does not already. The first rendering failure is kept, to answer
 * with when none renders.
 */
#include "imaging/best_image.h"

#include <optional>
#include <utility>

#include "imaging/icon_image_rendering.h"
#include "imaging/image_choice.h"
#include "imaging/scaling.h"
#include "platform/failure.h"

namespace tesvarov::imaging {

platform::Result<BestImage> DrawBestImage(const iconengine::IconImageSet& set, uint32_t size) {
  const platform::Result<OwnedArray<uint32_t>> order = ImagesInPreferenceOrder(set, size);
  if (!order) return order.failure();
  std::optional<platform::Failure> firstFailure;
  for (const uint32_t index : *order) {
    platform::Result<RgbaImage> drawn = RenderImage(set.images[index]);
    if (!drawn) {
      if (!firstFailure) firstFailure = drawn.failure();
      continue;
    }
    const FittedSize fitted = FitInside(drawn->width, drawn->height, size);
    BestImage best;
    best.index = index;
    // Scaled only when FitInside changes a dimension, so an image that already fits is moved as
    // drawn.
    best.scaled = fitted.width != drawn->width || fitted.height != drawn->height;
    if (best.scaled) {
      platform::Result<RgbaImage> scaled = ScaleToFit(*drawn, size);
      // A scaling failure ends the search instead of trying the next image.
      if (!scaled) return scaled.failure();
      best.image = std::move(*scaled);
    } else {
      best.image = std::move(*drawn);
    }
    return best;
  }
  if (firstFailure) return *firstFailure;
  return platform::FailureOf(platform::FailureKind::kNoImages);
}

}  // namespace tesvarov::imaging
