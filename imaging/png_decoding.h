// PNG-compressed icon images decoded to pixels with libspng.
#pragma once

#include "formats/byte_view.h"
#include "imaging/render_failure.h"
#include "imaging/rgba_image.h"
#include "platform/result.h"

namespace tesvarov::imaging {

// Any PNG colour type and depth becomes 8-bit RGBA (tRNS applied, no gamma
// correction, as Windows shows icons). Sides beyond kMaxImageSide, broken
// chunks and bad checksums are refused (kCannotDraw with the reason);
// kNoPngLibrary when libspng cannot be loaded, kOutOfMemory when libspng
// runs out of memory.
platform::Result<RgbaImage> DecodePng(formats::ByteView bytes);

}  // namespace tesvarov::imaging
