// One image of an icon turned into pixels, whether it is stored as a DIB or
// as PNG.
#pragma once

#include "iconengine/icon_image_set.h"
#include "imaging/render_failure.h"
#include "imaging/rgba_image.h"

namespace tesvarov::imaging {

struct RenderedImage {
  RenderFailure failure = RenderFailure::kNone;
  RgbaImage image;  // empty unless failure is kNone
};

// Reads only the image's own bytes (IconImage::View()).
RenderedImage RenderImage(const iconengine::IconImage& image);

}  // namespace tesvarov::imaging
