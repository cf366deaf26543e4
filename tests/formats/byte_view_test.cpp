// The checked view through which untrusted bytes are read, and the
// icon-group directory read through it.
#include "formats/byte_view.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "formats/byte_store.h"
#include "formats/icon_group_directory.h"
#include "tests/support/icon_bytes.h"

namespace tesvarov::formats {
namespace {

TEST(ByteView, ReadsThatFitGiveValuesAndNothingReadsPast) {
  const uint8_t bytes[6] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
  const ByteView view(bytes);
  EXPECT_EQ(view.U8(5), 0x06);
  // Little-endian reading puts bytes[4]=0x05 in the low half and bytes[5]=0x06 in the high half,
  // giving 0x0605.
  EXPECT_EQ(view.Le16(4), 0x0605);
  EXPECT_EQ(view.Le32(2), 0x06050403U);
  // Big-endian reading of the same first four bytes gives 0x01020304.
  EXPECT_EQ(view.Be32(0), 0x01020304U);
  EXPECT_EQ(view.LeI32(0), 0x04030201);

  // One byte too far, and offsets so large that offset + size would wrap.
  const struct {
    uint64_t offset;
    const char* what;
  } pastTheEnd[] = {
      {6, "at the end"}, {UINT64_MAX, "the largest offset"}, {UINT64_MAX - 1, "wraps"}};
  for (const auto& c : pastTheEnd) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(view.U8(c.offset), std::nullopt);
    EXPECT_EQ(view.Le16(c.offset), std::nullopt);
    EXPECT_EQ(view.Le32(c.offset), std::nullopt);
    EXPECT_FALSE(view.Sub(c.offset, 1).has_value());
  }
  // These reads start inside the view but need byte 6 (the 7th byte), which does not exist, so
  // they fail as a whole.
  EXPECT_EQ(view.Le16(5), std::nullopt);
  EXPECT_EQ(view.Le32(3), std::nullopt);
}

TEST(ByteView, SubViewsAreBoundedByTheirParent) {
  const uint8_t bytes[8] = {0, 1, 2, 3, 4, 5, 6, 7};
  const ByteView view(bytes);
  const std::optional<ByteView> middle = view.Sub(2, 4);
  ASSERT_TRUE(middle);
  EXPECT_EQ(middle->size(), 4U);
  EXPECT_EQ(middle->U8(0), 2);
  // Index 4 of the sub-view is byte 6 of the parent, which exists, but the sub-view still refuses
  // it.
  EXPECT_EQ(middle->U8(4), std::nullopt) << "a sub-view reads past its own end";
  EXPECT_FALSE(view.Sub(2, 7).has_value());
  // An empty view at exactly the end is allowed. From(9) one past the end is not.
  EXPECT_TRUE(view.Sub(8, 0).has_value());
  EXPECT_FALSE(view.From(9).has_value());
  // Prefix clamps to the available size instead of failing.
  EXPECT_EQ(view.Prefix(100).size(), 8U);
  EXPECT_TRUE(view.Matches(1, std::string_view("\x01\x02", 2)));
  // The match at 7 needs bytes 7 and 8, and byte 8 is missing, so the match fails.
  EXPECT_FALSE(view.Matches(7, std::string_view("\x07\x08", 2)));
}

TEST(PutLe, StoresThatDoNotFitAreRefused) {
  uint8_t bytes[5] = {};
  EXPECT_TRUE(PutLe32(bytes, 1, 0xA1B2C3D4U));
  EXPECT_EQ(ByteView(bytes).Le32(1), 0xA1B2C3D4U);
  // Bytes 1..4 were filled by the first store. A store at 2 would need byte 5, so it is refused.
  EXPECT_FALSE(PutLe32(bytes, 2, 0));
  EXPECT_FALSE(PutLe16(bytes, 4, 0));
  EXPECT_FALSE(PutLe16(bytes, SIZE_MAX, 0));
  // Byte 4 keeps 0xA1, the top byte of the first store, so none of the refused stores wrote part
  // of its value.
  EXPECT_EQ(bytes[4], 0xA1) << "a refused store wrote";
}

// A group directory of `stated` images whose bytes hold `held` entries.
testing::Bytes GroupDirectory(uint16_t stated, uint32_t held) {
  // The directory is a 6-byte header and then 14 bytes per held entry. Width sits at +0, bitCount
  // at +6, byteCount at +8 and iconId at +12, each varied by index so entries can be told apart.
  testing::Bytes group(6 + 14 * held, 0);
  testing::PutLe16(group, 2, 1);
  testing::PutLe16(group, 4, stated);
  for (uint32_t i = 0; i < held; ++i) {
    group[6 + 14 * i] = static_cast<uint8_t>(16 * (i + 1));
    testing::PutLe16(group, 6 + 14 * i + 6, 32);
    testing::PutLe32(group, 6 + 14 * i + 8, 1000 + i);
    testing::PutLe16(group, 6 + 14 * i + 12, static_cast<uint16_t>(101 + i));
  }
  return group;
}

TEST(IconGroupDirectory, GivesTheEntriesItHoldsWhole) {
  const struct {
    const char* label;
    uint16_t stated;
    uint32_t held;
    uint32_t usable;
  } cases[] = {
      {"as stated", 3, 3, 3},
      {"states more than it holds", 5, 2, 2},
      {"holds more than it states", 1, 3, 1},
      {"no entries", 0, 0, 0},
  };
  // The usable count is the smaller of the stated and held counts. For example, stating 5 while
  // holding 2 gives 2, and the directory is whole only when usable equals stated.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const testing::Bytes bytes = GroupDirectory(c.stated, c.held);
    const std::optional<IconGroupDirectory> directory = IconGroupDirectory::Parse(ByteView(bytes));
    ASSERT_TRUE(directory);
    EXPECT_EQ(directory->statedCount(), c.stated);
    EXPECT_EQ(directory->heldCount(), c.usable);
    EXPECT_EQ(directory->isWhole(), c.usable == c.stated);
    for (uint32_t i = 0; i < c.usable; ++i) {
      const std::optional<IconGroupEntry> entry = directory->Entry(i);
      ASSERT_TRUE(entry);
      EXPECT_EQ(entry->width, 16 * (i + 1));
      EXPECT_EQ(entry->bitCount, 32);
      EXPECT_EQ(entry->byteCount, 1000 + i);
      EXPECT_EQ(entry->iconId, 101 + i);
    }
    // The first index past the usable entries gives nothing, even when more entries are stated.
    EXPECT_FALSE(directory->Entry(c.usable).has_value());
  }
  // Five bytes are one short of the 6-byte header, so parsing fails outright.
  const testing::Bytes tooShort = {0, 0, 1, 0, 1};
  EXPECT_FALSE(IconGroupDirectory::Parse(ByteView(tooShort)).has_value());
}

}  // namespace
}  // namespace tesvarov::formats
