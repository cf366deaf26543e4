// An icon image stored as a device-independent bitmap, turned into pixels as
// Windows draws it: the XOR rows give the colours, the AND mask marks the
// transparent pixels, and a 32-bit image with any alpha at all uses its
// alpha instead of the mask.
#pragma once

#include "formats/byte_view.h"
#include "imaging/rgba_image.h"
#include "platform/failure.h"
#include "platform/result.h"

namespace tesvarov::imaging {

// `bytes` is the image as an icon stores it: BITMAPINFOHEADER (biHeight
// counting the XOR and the AND rows), colour table, XOR rows, AND rows.
// Nothing beyond `bytes` is read. A header describing more than is there is
// refused (kCannotDraw, platform::DrawingProblem::kTruncated), with one exception: a
// 32-bit image that ends right after its XOR rows, its mask left out as
// favicons leave it, is drawn from its alpha channel alone.
platform::Result<RgbaImage> RenderDib(formats::ByteView bytes);

}  // namespace tesvarov::imaging
