// Which image of an icon to show at a given size: the smallest one at least
// that wide, the deepest colour among equals; when none is that wide, the
// widest, again the deepest among equals.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "iconengine/icon_image_set.h"

namespace tesvarov::imaging {

// Every image with a width, best first by the rule above, ties kept in the
// set's order: callers that cannot render the best try the next.
std::vector<uint32_t> ImagesInPreferenceOrder(const iconengine::IconImageSet& set, uint32_t size);

// The first of ImagesInPreferenceOrder, or none when no image has a width.
std::optional<uint32_t> ChooseImage(const iconengine::IconImageSet& set, uint32_t size);

}  // namespace tesvarov::imaging
