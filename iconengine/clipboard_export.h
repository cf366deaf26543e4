// Puts one icon image on the clipboard as a CF_DIB block: the image's bytes
// (header, colour table, XOR rows, AND rows) with biHeight halved.
#pragma once

#include "iconengine/icon_image_set.h"
#include "platform/clipboard.h"

namespace tesvarov::iconengine {

// Succeeds once the clipboard holds the block. An image that is not a whole
// bitmap (IsWritableAsBitmap) gives kNotWritableAsBmp without touching the
// clipboard.
platform::Status CopyImageToClipboard(platform::Clipboard& clipboard, const IconImage& image);

}  // namespace tesvarov::iconengine
