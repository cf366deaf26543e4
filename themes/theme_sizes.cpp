/*
 * Plans which icon sizes a theme gets and which images each size is drawn from. Drawable images
 * are grouped by their longer side in a map ordered largest first. Every native side becomes an
 * entry of the plan. Each standard size below the largest that the group lacks takes the images of
 * the smallest native side above it. A final stable sort by size puts each source size before
 * every size drawn from it.
 */
#include "themes/theme_sizes.h"

#include <algorithm>
#include <map>

#include "imaging/rgba_image.h"

namespace tesvarov::themes {
namespace {

uint32_t SideOf(const iconengine::IconImage& image) {
  return static_cast<uint32_t>(std::max(image.width, image.height));
}

bool Drawable(const iconengine::IconImage& image) {
  // Both sides are checked to be positive before they are cast for the comparison with
  // kMaxImageSide.
  return image.width > 0 && image.height > 0 &&
         static_cast<uint32_t>(image.width) <= imaging::kMaxImageSide &&
         static_cast<uint32_t>(image.height) <= imaging::kMaxImageSide;
}

}  // namespace

std::vector<ThemeSize> PlanThemeSizes(const iconengine::IconImageSet& set) {
  // Native sizes, largest first, each with its images best first.
  std::map<uint32_t, std::vector<uint32_t>, std::greater<>> native;
  for (uint32_t i = 0; i < set.imageCount; ++i) {
    if (Drawable(set.images[i])) native[SideOf(set.images[i])].push_back(i);
  }
  for (auto& [side, images] : native) {
    std::stable_sort(images.begin(), images.end(), [&set](uint32_t a, uint32_t b) {
      const iconengine::IconImage& left = set.images[a];
      const iconengine::IconImage& right = set.images[b];
      const bool leftSquare = left.width == left.height;
      const bool rightSquare = right.width == right.height;
      // A square image sorts before a non-square one whatever its depth; between two squares, or
      // two non-squares, the deeper colour comes first, and the stable sort keeps the group's
      // order for ties.
      if (leftSquare != rightSquare) return leftSquare;
      return left.bitsPerPixel > right.bitsPerPixel;
    });
  }
  std::vector<ThemeSize> plan;
  if (native.empty()) return plan;
  const uint32_t largest = native.begin()->first;
  for (const auto& [side, images] : native) {
    plan.push_back(ThemeSize{side, images, true, side});
  }
  for (const uint32_t size : kStandardSizes) {
    // Sizes are only ever drawn down, so standard sizes at or above the largest native size are
    // skipped: with native sizes 48 and 32, only 16, 22 and 24 are added.
    if (size >= largest || native.contains(size)) continue;
    // The smallest native size above it: the map runs largest first.
    auto above = native.end();
    // The loop stops at the first side that is not above `size`, leaving `above` at the last
    // larger one (for size 22 with native sizes 48 and 32, it ends at 32). Since the largest side
    // is above `size`, the loop takes at least one step and `above` is never end().
    for (auto it = native.begin(); it != native.end() && it->first > size; ++it) above = it;
    plan.push_back(ThemeSize{size, above->second, false, above->first});
  }
  std::stable_sort(plan.begin(), plan.end(),
                   [](const ThemeSize& a, const ThemeSize& b) { return a.size > b.size; });
  return plan;
}

}  // namespace tesvarov::themes
