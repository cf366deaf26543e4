/*
 * Checks how an icon image's fields are derived from its bytes, for DIB images built by the test
 * helpers and for PNG images. It also checks how a set of image records is allocated and how a
 * source name is stored. Worked cases fix the expected width, height, bit depth and XOR and AND
 * offsets. Damaged inputs must keep both offsets within the byte count, in order, and leave the
 * image marked incomplete.
 */
#include "iconengine/icon_image_set.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/icon_bytes.h"
#include "tests/support/icon_image_loading.h"

namespace tesvarov::iconengine {
namespace {

using testing::Bytes;
using testing::DibShape;

IconImage ImageFrom(const Bytes& bytes) {
  IconImage image;
  testing::LoadIconImage(&image, bytes);
  return image;
}

struct SetupCase {
  const char* name;
  DibShape shape;
  int32_t height;
  uint32_t bitsPerPixel;
  uint32_t xorBits;
  uint32_t andBits;
  // Printing the case name makes gtest failure messages name the case.
  friend std::ostream& operator<<(std::ostream& out, const SetupCase& c) { return out << c.name; }
};

class SetupWorkedValues : public ::testing::TestWithParam<SetupCase> {};

TEST_P(SetupWorkedValues, DerivesFieldsFromHeader) {
  const SetupCase& c = GetParam();
  IconImage image = ImageFrom(testing::MakeDibImage(c.shape));
  EXPECT_EQ(image.width, c.shape.width);
  EXPECT_EQ(image.height, c.height);
  EXPECT_EQ(image.bitsPerPixel, c.bitsPerPixel);
  EXPECT_EQ(image.xorBits, c.xorBits);
  EXPECT_EQ(image.andBits, c.andBits);
  EXPECT_TRUE(image.isComplete);
  EXPECT_FALSE(image.isPng);
}

INSTANTIATE_TEST_SUITE_P(
    Images, SetupWorkedValues,
    ::testing::Values(SetupCase{"w32_4bit", {32, 32, 4}, 32, 4, 104, 616},
                      SetupCase{"w48_24bit", {48, 48, 24}, 48, 24, 40, 40 + 144 * 48},
                      SetupCase{"w16_1bit", {16, 16, 1}, 16, 1, 48, 48 + 4 * 16},
                      SetupCase{
                          "planes_2", {16, 16, 8, 2}, 16, 16, 40 + 1024, 40 + 1024 + 32 * 16}),
    [](const ::testing::TestParamInfo<SetupCase>& param) { return param.param.name; });

TEST(SetupIconImage, OddBiHeightTruncates) {
  Bytes bytes = testing::MakeDibImage({16, 16, 4});
  // Offset 8 is the header's height, which the image halves: 33 gives 16 and -33 gives -16,
  // truncating toward zero.
  testing::PutLe32(bytes, 8, 33);
  EXPECT_EQ(ImageFrom(bytes).height, 16);
  testing::PutLe32(bytes, 8, static_cast<uint32_t>(-33));
  EXPECT_EQ(ImageFrom(bytes).height, -16);
}

TEST(SetupIconImage, ShortAndLyingImagesStayInsideTheirBytes) {
  struct Case {
    const char* name;
    Bytes bytes;
  };
  Bytes lyingHeight = testing::MakeDibImage({32, 32, 32});
  // Each case corrupts one header field. A height of 0x7FFFFFFE claims far more rows than the
  // bytes hold, the header size at offset 0 is set near 4 GiB, and the width at offset 4 is made
  // negative.
  testing::PutLe32(lyingHeight, 8, 0x7FFFFFFE);
  Bytes hugeHeader = testing::MakeDibImage({32, 32, 4});
  testing::PutLe32(hugeHeader, 0, 0xFFFFFFF0U);
  Bytes negativeRows = testing::MakeDibImage({32, 32, 8});
  testing::PutLe32(negativeRows, 4, static_cast<uint32_t>(-32));
  const Bytes whole = testing::MakeDibImage({32, 32, 4});
  const Case cases[] = {
      {"empty", {}},
      {"five_bytes", {40, 0, 0, 0, 8}},
      {"header_cut_at_30", Bytes(whole.begin(), whole.begin() + 30)},
      {"lying_height", lyingHeight},
      {"huge_bisize", hugeHeader},
      {"negative_row_length", negativeRows},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IconImage image = ImageFrom(c.bytes);
    // Whatever the header claims, both offsets must lie within the bytes and in order, and no such
    // image counts as complete.
    EXPECT_LE(image.xorBits, image.byteCount);
    EXPECT_LE(image.andBits, image.byteCount);
    EXPECT_LE(image.xorBits, image.andBits);
    EXPECT_FALSE(image.isComplete);
  }
}

TEST(SetupIconImage, PngImageTakesItsSizeFromIhdr) {
  IconImage image = ImageFrom(testing::MakePngLikeImage(256, 256, 8, 6));
  EXPECT_TRUE(image.isPng);
  EXPECT_EQ(image.width, 256);
  EXPECT_EQ(image.height, 256);
  EXPECT_EQ(image.bitsPerPixel, 32U);
  // A PNG image's XOR offset equals its byte count. Colour type 6 at depth 8 gives 32 bits per
  // pixel, and greyscale type 0 at depth 16 gives 16.
  EXPECT_EQ(image.xorBits, image.byteCount);
  EXPECT_FALSE(image.isComplete);

  IconImage grey = ImageFrom(testing::MakePngLikeImage(48, 24, 16, 0));
  EXPECT_EQ(grey.width, 48);
  EXPECT_EQ(grey.height, 24);
  EXPECT_EQ(grey.bitsPerPixel, 16U);

  Bytes cut = testing::MakePngLikeImage(256, 256, 8, 6);
  // Twenty bytes end inside the IHDR chunk, so the image is still seen as PNG but takes no size or
  // depth.
  cut.resize(20);
  IconImage truncated = ImageFrom(cut);
  EXPECT_TRUE(truncated.isPng);
  EXPECT_EQ(truncated.width, 0);
  EXPECT_EQ(truncated.bitsPerPixel, 0U);
}

TEST(NewIconImageSet, HoldsExactlyTheRecordsAskedFor) {
  platform::Result<IconImageSetPtr> none = NewIconImageSet(0);
  ASSERT_TRUE(none.ok());
  // A set of zero records is a success, not a failure.
  EXPECT_EQ((*none)->imageCount, 0U);
  platform::Result<IconImageSetPtr> three = NewIconImageSet(3);
  ASSERT_TRUE(three.ok());
  EXPECT_EQ((*three)->imageCount, 3U);
  // Both name fields start empty, and the last record starts with no bytes.
  EXPECT_EQ((*three)->icoFileName[0], '\0');
  EXPECT_EQ((*three)->moduleFileName[0], '\0');
  EXPECT_EQ((*three)->images[2].byteCount, 0U);
}

TEST(StoreSourceName, CutsLongPathsToTheField) {
  char field[kMaxPath];
  const std::string longPath(400, 'a');
  StoreSourceName(field, longPath.c_str());
  // A 400-character path keeps its first kMaxPath - 1 characters, leaving room for the terminator.
  EXPECT_EQ(std::string(field), longPath.substr(0, kMaxPath - 1));
}

}  // namespace
}  // namespace tesvarov::iconengine
