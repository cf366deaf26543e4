// Icon images filled from bytes built in a test, as a reader fills them.
#pragma once

#include "iconengine/icon_image_set.h"
#include "tests/support/file_bytes.h"

namespace tesvarov::testing {

// Copies the bytes into the image and derives its fields (SetupIconImage).
void LoadIconImage(iconengine::IconImage* image, const Bytes& bytes);

// A set whose images hold the given bytes, in order.
iconengine::IconImageSetPtr IconImageSetOf(const std::vector<Bytes>& images);

}  // namespace tesvarov::testing
