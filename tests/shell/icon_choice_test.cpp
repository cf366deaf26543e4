#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "forms/icon_choice.h"

namespace tesvarov::forms {
namespace {

// An RT_GROUP_ICON directory: width, colour count and bit count per entry.
std::vector<uint8_t> GroupOf(std::initializer_list<std::array<uint8_t, 3>> entries) {
  std::vector<uint8_t> group = {0, 0, 1, 0, static_cast<uint8_t>(entries.size()), 0};
  uint8_t id = 1;
  for (const auto& entry : entries) {
    const uint8_t bytes[14] = {entry[0], entry[0], entry[1], 0, 1, 0,    entry[2],
                               0,        0x28,     0,        0, 0, id++, 0};
    group.insert(group.end(), std::begin(bytes), std::end(bytes));
  }
  return group;
}

TEST(IconChoice, FirstEntryOfTheWidthWithSixteenColoursOrMore) {
  // The window icon's order: 4 bpp 48/32/16, 8 bpp 48/32/16, 32 bpp 128/48/32/16.
  const auto windowIcon = ParseIconGroup(GroupOf({{48, 16, 4},
                                                  {32, 16, 4},
                                                  {16, 16, 4},
                                                  {48, 0, 8},
                                                  {32, 0, 8},
                                                  {16, 0, 8},
                                                  {128, 0, 32},
                                                  {48, 0, 32},
                                                  {32, 0, 32},
                                                  {16, 0, 32}}));
  ASSERT_EQ(windowIcon.size(), 10u);
  EXPECT_EQ(ChooseIconEntry(windowIcon, 32), 1);
  EXPECT_EQ(ChooseIconEntry(windowIcon, 16), 2);
  EXPECT_EQ(windowIcon[1].resourceId, 2);

  // Monochrome images do not qualify; 8 bpp ones with a count of 0 do.
  const auto monoFirst = ParseIconGroup(GroupOf({{32, 2, 1}, {32, 0, 8}, {48, 0, 32}}));
  EXPECT_EQ(ChooseIconEntry(monoFirst, 32), 1);
  // No entry of the width: the last image.
  EXPECT_EQ(ChooseIconEntry(monoFirst, 16), 2);
  EXPECT_EQ(ChooseIconEntry({}, 16), -1);
}

TEST(IconChoice, MalformedGroupsGiveNoEntries) {
  auto group = GroupOf({{32, 16, 4}, {16, 16, 4}});
  group.resize(group.size() - 1);
  EXPECT_TRUE(ParseIconGroup(group).empty());
  EXPECT_TRUE(ParseIconGroup(std::vector<uint8_t>{0, 0, 1}).empty());
}

}  // namespace
}  // namespace tesvarov::forms
