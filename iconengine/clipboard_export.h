// Puts one icon image on the clipboard as a CF_DIB block: the image's bytes
// (header, colour table, XOR rows, AND rows) with biHeight halved.
#pragma once

#include "iconengine/icon_image_set.h"

namespace tesvarov::iconengine {

// True once the clipboard holds the block. An image that is not a whole
// bitmap (IsWritableAsBitmap) gives false without touching the clipboard.
bool CopyImageToClipboard(const IconImage& image);

}  // namespace tesvarov::iconengine
