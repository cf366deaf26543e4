#include "imaging/image_choice.h"

#include <algorithm>

namespace tesvarov::imaging {

std::vector<uint32_t> ImagesInPreferenceOrder(const iconengine::IconImageSet& set, uint32_t size) {
  std::vector<uint32_t> order;
  for (uint32_t i = 0; i < set.imageCount; ++i) {
    if (set.images[i].width > 0) order.push_back(i);
  }
  auto width = [&](uint32_t i) { return static_cast<uint32_t>(set.images[i].width); };
  auto depth = [&](uint32_t i) { return set.images[i].bitsPerPixel; };
  std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    const bool aLargeEnough = width(a) >= size;
    const bool bLargeEnough = width(b) >= size;
    if (aLargeEnough != bLargeEnough) return aLargeEnough;
    if (width(a) != width(b)) return aLargeEnough ? width(a) < width(b) : width(a) > width(b);
    return depth(a) > depth(b);
  });
  return order;
}

std::optional<uint32_t> ChooseImage(const iconengine::IconImageSet& set, uint32_t size) {
  const std::vector<uint32_t> order = ImagesInPreferenceOrder(set, size);
  if (order.empty()) return std::nullopt;
  return order.front();
}

}  // namespace tesvarov::imaging
