// Which sizes go into a theme and from which image: every native size, the
// standard sizes below the largest drawn down from the next larger native
// size, never up.
#include "themes/theme_sizes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/icon_bytes.h"
#include "tests/support/icon_image_loading.h"

namespace tesvarov::themes {
namespace {

using testing::DibShape;

// "256" native, "128<256" drawn down from 256.
std::vector<std::string> Described(const std::vector<ThemeSize>& plan) {
  std::vector<std::string> described;
  described.reserve(plan.size());
  for (const ThemeSize& size : plan) {
    // `from` is read only for drawn sizes, since a native size is its own source.
    described.push_back(size.native ? std::to_string(size.size)
                                    : std::to_string(size.size) + "<" + std::to_string(size.from));
  }
  return described;
}

iconengine::IconImageSetPtr GroupOf(const std::vector<DibShape>& shapes) {
  std::vector<testing::Bytes> images;
  images.reserve(shapes.size());
  // The group keeps the images in vector order, so the image indices in a plan count from 0 along
  // this vector.
  for (const DibShape& shape : shapes) images.push_back(testing::MakeDibImage(shape));
  return testing::IconImageSetOf(images);
}

// `bits` is the colour depth, used to rank images of the same size.
DibShape Square(int32_t side, uint16_t bits = 32) {
  return DibShape{.width = side, .height = side, .bitCount = bits};
}

TEST(ThemeSizes, NativeSizesAndStandardSizesBelowTheLargest) {
  struct Case {
    const char* what;
    std::vector<DibShape> images;
    std::vector<std::string> plan;
  };
  // The standard sizes are 256, 128, 96, 64, 48, 32, 24, 22 and 16; each one missing below the
  // largest native size takes the smallest native size above it. With 20 and 40, for example, 32
  // comes from 40 and 16 from 20.
  const Case cases[] = {
      {"a full set fills its gaps from the next larger size",
       {Square(16), Square(32), Square(48), Square(256)},
       {"256", "128<256", "96<256", "64<256", "48", "32", "24<32", "22<32", "16"}},
      {"one size gives every standard size below it",
       {Square(32)},
       {"32", "24<32", "22<32", "16<32"}},
      {"a size that is not standard is kept and drawn from",
       {Square(20), Square(40)},
       {"40", "32<40", "24<40", "22<40", "20", "16<20"}},
      {"nothing is drawn up", {Square(16)}, {"16"}},
      {"the order of the group does not matter",
       {Square(48), Square(16), Square(24)},
       {"48", "32<48", "24", "22<24", "16"}},
      {"an image's size is its longer side",
       {DibShape{.width = 48, .height = 24, .bitCount = 32}, Square(16)},
       {"48", "32<48", "24<48", "22<48", "16"}},
      {"images without a size are left out",
       {DibShape{.width = 0, .height = 32, .bitCount = 32}},
       {}},
  };
  // The description is streamed so that a failing expectation names its case.
  for (const Case& c : cases) {
    const iconengine::IconImageSetPtr set = GroupOf(c.images);
    EXPECT_EQ(Described(PlanThemeSizes(*set)), c.plan) << c.what;
  }
}

// Indices are 0 square 4-bit, 1 the 32x16 at 32 bits, 2 square 32-bit, 3 square 8-bit, and 4 the
// 16x16.
TEST(ThemeSizes, EachSizeTriesSquareImagesFirstThenTheDeepest) {
  const iconengine::IconImageSetPtr set =
      GroupOf({Square(32, 4), DibShape{.width = 32, .height = 16, .bitCount = 32}, Square(32, 32),
               Square(32, 8), Square(16, 8)});
  const std::vector<ThemeSize> plan = PlanThemeSizes(*set);
  ASSERT_EQ(Described(plan), (std::vector<std::string>{"32", "24<32", "22<32", "16"}));
  // Square images come first by falling depth (2, 3, 0), and the 32x16 image is last despite its
  // 32 bits, since squareness ranks above depth.
  EXPECT_EQ(plan[0].images, (std::vector<uint32_t>{2, 3, 0, 1}));
  // Drawn down from the same images, in the same order.
  EXPECT_EQ(plan[1].images, plan[0].images);
  // 16 is native here, so it uses only its own image and not the list of the 32 images.
  EXPECT_EQ(plan[3].images, (std::vector<uint32_t>{4}));
}

}  // namespace
}  // namespace tesvarov::themes
