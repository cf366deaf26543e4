// The imaging library in one include: icon images to pixels, the image to
// show at a size, scaling, and PNG files.
//
//   std::optional<uint32_t> index = ChooseImage(set, 256);
//   platform::Result<RgbaImage> drawn = RenderImage(set.images[*index]);
//   if (!drawn) return drawn.failure();  // DrawingFailureText tells why
//   return WritePng(platform::SystemPlatform(), path, ScaleToFit(*drawn, 256));
#pragma once

#include "imaging/icon_image_rendering.h"
#include "imaging/image_choice.h"
#include "imaging/png_writing.h"
#include "imaging/render_failure.h"
#include "imaging/rgba_image.h"
#include "imaging/scaling.h"
