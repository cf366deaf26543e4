// Puts one icon image on the clipboard as a CF_DIB block: the image's bytes
// with biHeight halved.
#pragma once

#include "iconengine/icon_image_set.h"

namespace tesvarov::iconengine {

// 1 once the block has been handed to the clipboard, else 0.
int CopyImageToClipboard(const IconImage& image);

}  // namespace tesvarov::iconengine
