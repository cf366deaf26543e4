// The imaging library in one include: icon images to pixels, the image to
// show at a size, scaling, and PNG files.
//
//   std::optional<uint32_t> index = ChooseImage(set, 256);
//   RenderedImage rendered = RenderImage(set.images[*index]);
//   if (rendered.failure == RenderFailure::kNone)
//     WritePng(path, ScaleToFit(rendered.image, 256));
#pragma once

#include "imaging/icon_image_rendering.h"
#include "imaging/image_choice.h"
#include "imaging/png_writing.h"
#include "imaging/render_failure.h"
#include "imaging/rgba_image.h"
#include "imaging/scaling.h"
