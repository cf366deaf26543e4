// The image of an icon to show at a size, drawn: the first of
// ImagesInPreferenceOrder that can be drawn, scaled down to fit. The
// thumbnailer, the command line's PNG output and the C API all show an icon
// this way.
#pragma once

#include <cstdint>

#include "iconengine/icon_image_set.h"
#include "imaging/rgba_image.h"
#include "platform/result.h"

namespace tesvarov::imaging {

struct BestImage {
  RgbaImage image;      // fits size × size
  uint32_t index = 0;   // the image of the set it was drawn from
  bool scaled = false;  // drawn larger than size × size and scaled down
};

// The best image for `size` that can be drawn, the next best when one
// cannot, scaled down to fit size × size (never up). When none can be
// drawn, the first one's failure; kNoImages when the set has no image with a
// width at all.
platform::Result<BestImage> DrawBestImage(const iconengine::IconImageSet& set, uint32_t size);

}  // namespace tesvarov::imaging
