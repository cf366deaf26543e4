// Which image of an icon to show at a given size: the smallest one at least
// that wide, the deepest colour among equals; when none is that wide, the
// widest, again the deepest among equals.
#pragma once

#include <cstdint>
#include <optional>

#include "iconengine/icon_image_set.h"
#include "imaging/owned_array.h"
#include "platform/result.h"

namespace tesvarov::imaging {

// Every image with a width, best first by the rule above, ties kept in the
// set's order: callers that cannot render the best try the next.
// kOutOfMemory when the list cannot be had.
platform::Result<OwnedArray<uint32_t>> ImagesInPreferenceOrder(const iconengine::IconImageSet& set,
                                                               uint32_t size);

// The first of ImagesInPreferenceOrder, or none when no image has a width.
platform::Result<std::optional<uint32_t>> ChooseImage(const iconengine::IconImageSet& set,
                                                      uint32_t size);

}  // namespace tesvarov::imaging
