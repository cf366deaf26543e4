// PNG-compressed icon images decoded to pixels: with libspng on Linux
// (png_decoding_spng.cpp), with the Windows Imaging Component on Windows
// (png_decoding_wic.cpp).
#pragma once

#include "formats/byte_view.h"
#include "imaging/rgba_image.h"
#include "platform/failure.h"
#include "platform/result.h"

namespace tesvarov::imaging {

// Any PNG colour type and depth becomes 8-bit RGBA (tRNS applied, no gamma
// correction, as Windows shows icons). Sides beyond kMaxImageSide, broken
// chunks and bad checksums are refused (kCannotDraw with the reason, and
// on Windows the decoder's HRESULT as the system code); kNoPngLibrary when
// libspng cannot be loaded, kCannotDraw with kNoPngCodec when WIC cannot be
// started, kOutOfMemory when the decoder runs out of memory.
platform::Result<RgbaImage> DecodePng(formats::ByteView bytes);

}  // namespace tesvarov::imaging
