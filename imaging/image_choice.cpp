/*
 * Ranks the images of a set that have a positive width for showing at a requested size, and
 * ChooseImage takes the head of that same ranking, so the two agree by construction. The indices
 * are counted, placed in an array of exactly that size, then stable-sorted.
 */
#include "imaging/image_choice.h"

#include <algorithm>

namespace tesvarov::imaging {

platform::Result<OwnedArray<uint32_t>> ImagesInPreferenceOrder(const iconengine::IconImageSet& set,
                                                               uint32_t size) {
  size_t count = 0;
  for (uint32_t i = 0; i < set.imageCount; ++i) {
    if (set.images[i].width > 0) ++count;
  }
  OwnedArray<uint32_t> order;
  if (!order.Allocate(count)) return platform::FailureOf(platform::FailureKind::kOutOfMemory);
  size_t next = 0;
  for (uint32_t i = 0; i < set.imageCount; ++i) {
    if (set.images[i].width > 0) order[next++] = i;
  }
  auto width = [&](uint32_t i) { return static_cast<uint32_t>(set.images[i].width); };
  auto depth = [&](uint32_t i) { return set.images[i].bitsPerPixel; };
  // stable_sort takes a buffer when it can have one and sorts in place
  // when it cannot; it throws nothing.
  std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    const bool aLargeEnough = width(a) >= size;
    const bool bLargeEnough = width(b) >= size;
    // Large-enough images come before the rest; among them the narrower wins, among the rest the
    // wider. For size 32 and widths 16, 48, 32, 64 the order is 32, 48, 64, 16.
    if (aLargeEnough != bLargeEnough) return aLargeEnough;
    if (width(a) != width(b)) return aLargeEnough ? width(a) < width(b) : width(a) > width(b);
    return depth(a) > depth(b);
  });
  return order;
}

platform::Result<std::optional<uint32_t>> ChooseImage(const iconengine::IconImageSet& set,
                                                      uint32_t size) {
  const platform::Result<OwnedArray<uint32_t>> order = ImagesInPreferenceOrder(set, size);
  if (!order) return order.failure();
  if (order->empty()) return std::optional<uint32_t>{};
  return std::optional<uint32_t>{(*order)[0]};
}

}  // namespace tesvarov::imaging
