// Which sizes of an icon group go into an icon theme, and from which image.
//
// Every size the group holds natively, from its best image of that size: a
// square one before one that is not, then the deepest colour, then the
// group's order. Each standard size (16, 22, 24, 32, 48, 64, 96, 128, 256)
// below the largest native size that the group lacks, drawn down from the
// next larger native size, never up. An image's size is its longer side: a
// 32x16 image is drawn on a 32x32 square.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "iconengine/icon_image_set.h"

namespace tesvarov::themes {

inline constexpr uint32_t kStandardSizes[] = {16, 22, 24, 32, 48, 64, 96, 128, 256};

struct ThemeSize {
  uint32_t size = 0;
  // The images of the native size it is drawn from, best first: the next
  // is tried when one cannot be drawn.
  std::vector<uint32_t> images;
  bool native = false;  // held by the group; else drawn down from `from`
  uint32_t from = 0;    // the native size drawn from (`size` itself when native)
};

// Largest first, so that every size drawn down comes after the size it is
// drawn from. Images with no width or height, or larger than the renderer
// takes, are left out; no size at all for a group without such an image.
std::vector<ThemeSize> PlanThemeSizes(const iconengine::IconImageSet& set);

}  // namespace tesvarov::themes
