// The device-independent bitmap of an icon image: its BITMAPINFOHEADER and
// the sizes derived from it, as the engine names them.
#pragma once

#include "formats/dib_layout.h"

namespace tesvarov::iconengine {

using formats::BitmapInfoHeader;
using formats::DibBytesPerLine;
using formats::DibColorCount;
using formats::DibPaletteSize;
using formats::DibRowBytes;
using formats::DibXorBits;
using formats::kBiHeightOffset;
using formats::kBiSizeImageOffset;
using formats::kBitmapFileHeaderSize;
using formats::kBitmapInfoHeaderSize;
using formats::ReadBitmapInfoHeader;

}  // namespace tesvarov::iconengine
