/*
 * Tests how an icon set's images are ranked for a requested size, through ChooseImage's single
 * pick and ImagesInPreferenceOrder's full index list. SetOf builds square images from width and
 * depth pairs. Order and Choice unwrap each Result and count a failed one as a test failure. The
 * expected choice is the smallest image at least the size, the deepest among equal widths, and
 * otherwise the largest.
 */
#include "imaging/image_choice.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace tesvarov::imaging {
namespace {

// A set whose images have only a width and a depth, which is all choosing reads.
iconengine::IconImageSetPtr SetOf(const std::vector<std::pair<int32_t, uint32_t>>& images) {
  platform::Result<iconengine::IconImageSetPtr> made =
      iconengine::NewIconImageSet(static_cast<uint32_t>(images.size()));
  if (!made) return nullptr;
  iconengine::IconImageSetPtr set = std::move(*made);
  for (size_t i = 0; i < images.size(); ++i) {
    set->images[i].width = images[i].first;
    // Height copies the width, so every image is square.
    set->images[i].height = images[i].first;
    set->images[i].bitsPerPixel = images[i].second;
  }
  return set;
}

std::vector<uint32_t> Order(const iconengine::IconImageSet& set, uint32_t size) {
  const platform::Result<OwnedArray<uint32_t>> order = ImagesInPreferenceOrder(set, size);
  EXPECT_TRUE(order.ok());
  if (!order) return {};
  return {order->begin(), order->end()};
}

std::optional<uint32_t> Choice(const iconengine::IconImageSet& set, uint32_t size) {
  const platform::Result<std::optional<uint32_t>> choice = ChooseImage(set, size);
  EXPECT_TRUE(choice.ok());
  return choice ? *choice : std::nullopt;
}

TEST(ChooseImage, SmallestAtLeastTheSizeDeepestAmongEqualsElseTheLargest) {
  // 16/4, 32/8, 32/32, 48/24, 256/32 (stored out of order on purpose)
  const iconengine::IconImageSetPtr set = SetOf({{32, 8}, {256, 32}, {16, 4}, {48, 24}, {32, 32}});
  // Stored indexes are 0:32/8, 1:256/32, 2:16/4, 3:48/24 and 4:32/32. Size 17 finds two 32-wide
  // images and takes index 4 for its depth of 32. Size 1024 finds nothing large enough and falls
  // back to the largest, index 1.
  const std::vector<std::pair<uint32_t, uint32_t>> sizeToChoice = {
      {1, 2}, {16, 2}, {17, 4}, {32, 4}, {33, 3}, {48, 3}, {49, 1}, {256, 1}, {1024, 1}};
  for (const auto& [size, expected] : sizeToChoice) {
    EXPECT_EQ(Choice(*set, size), expected) << "size " << size;
  }
}

TEST(ChooseImage, TiesKeepTheStoredOrderAndImagesWithoutWidthAreNeverChosen) {
  const iconengine::IconImageSetPtr set = SetOf({{0, 32}, {24, 8}, {24, 32}, {24, 32}, {-5, 32}});
  // Indexes 0 and 4 (widths 0 and -5) never appear. The two 24/32 images keep their stored order,
  // 2 then 3, ahead of the shallower index 1, both when 24 covers 16 and when nothing reaches 64.
  EXPECT_EQ(Order(*set, 16), (std::vector<uint32_t>{2, 3, 1}));
  EXPECT_EQ(Order(*set, 64), (std::vector<uint32_t>{2, 3, 1}));
  EXPECT_EQ(Choice(*SetOf({{0, 32}}), 16), std::nullopt);
  EXPECT_EQ(Choice(*SetOf({}), 16), std::nullopt);
}

TEST(ImagesInPreferenceOrder, FallsBackFromLargeEnoughUpwardThenFromLargestDownward) {
  const iconengine::IconImageSetPtr set = SetOf({{16, 32}, {64, 32}, {32, 32}, {128, 32}, {8, 32}});
  // For 30, the large-enough widths rise 32, 64, 128 (indexes 2, 1, 3), and then the smaller ones
  // fall from 16 to 8 (indexes 0, 4).
  EXPECT_EQ(Order(*set, 30), (std::vector<uint32_t>{2, 1, 3, 0, 4}));
}

}  // namespace
}  // namespace tesvarov::imaging
