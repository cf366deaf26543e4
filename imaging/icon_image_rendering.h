// One image of an icon turned into pixels, whether it is stored as a DIB or
// as PNG.
#pragma once

#include "iconengine/icon_image_set.h"
#include "imaging/rgba_image.h"
#include "platform/failure.h"
#include "platform/result.h"

namespace tesvarov::imaging {

// Reads only the image's own bytes (IconImage::View()). kCannotDraw with
// the platform::DrawingProblem as its detail when the image cannot be drawn;
// for a PNG image, DecodePng's failures (kNoPngLibrary when libspng cannot
// be loaded).
platform::Result<RgbaImage> RenderImage(const iconengine::IconImage& image);

}  // namespace tesvarov::imaging
