// The imaging library in one include: icon images to pixels, the image to
// show at a size, scaling, and PNG files.
//
//   platform::Result<BestImage> best = DrawBestImage(set, 256);
//   if (!best) return best.failure();  // platform::FailureMessage words it
//   return WritePng(platform::SystemPlatform(), path, best->image);
#pragma once

#include "imaging/best_image.h"
#include "imaging/best_png.h"
#include "imaging/icon_image_rendering.h"
#include "imaging/image_choice.h"
#include "imaging/png_writing.h"
#include "imaging/rgba_image.h"
#include "imaging/scaling.h"
#include "platform/failure.h"
