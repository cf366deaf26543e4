/*
 * Tests the fitting arithmetic of FitInside and the pixels that ScaleToFit produces. Filled makes
 * single-colour images. Scaled unwraps the Result and counts a failure as a test failure. The
 * cases cover aspect keeping, images left unchanged when they already fit, flat colours kept
 * exactly, transparent edges, and the empty cases.
 */
#include "imaging/scaling.h"

#include <gtest/gtest.h>

#include <array>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/imaging/imaging_values.h"

namespace tesvarov::imaging {
namespace {

// Writes the four channel bytes into every pixel in turn.
RgbaImage Filled(uint32_t width, uint32_t height, std::array<uint8_t, 4> color) {
  RgbaImage image = testing::BlankImage(width, height);
  for (size_t i = 0; i < image.pixels.size(); i += 4) {
    std::copy(color.begin(), color.end(), image.pixels.begin() + static_cast<ptrdiff_t>(i));
  }
  return image;
}

// The scaled image; an empty one, failing the test, when scaling fails.
RgbaImage Scaled(const RgbaImage& image, uint32_t box) {
  platform::Result<RgbaImage> scaled = ScaleToFit(image, box);
  EXPECT_TRUE(scaled.ok());
  return scaled ? std::move(*scaled) : RgbaImage{};
}

// Sides are rounded to the nearest whole pixel and never fall below 1. For example, 48x32 in 40
// gives 32*40/48 = 26.67, stored as 27. 300x2 in 30 gives 0.2, which becomes 1. 16x16 in 32 stays
// 16, because images are never enlarged.
TEST(FitInside, KeepsTheAspectAndNeverEnlarges) {
  const std::vector<std::tuple<uint32_t, uint32_t, uint32_t, uint32_t, uint32_t>> cases = {
      // width, height, box -> width, height
      {16, 16, 32, 16, 16}, {256, 256, 48, 48, 48}, {256, 128, 100, 100, 50}, {10, 300, 30, 1, 30},
      {300, 2, 30, 30, 1},  {33, 20, 32, 32, 19},   {48, 32, 40, 40, 27},     {32, 48, 32, 21, 32},
  };
  for (const auto& [width, height, box, fittedWidth, fittedHeight] : cases) {
    const FittedSize fitted = FitInside(width, height, box);
    EXPECT_EQ(fitted.width, fittedWidth) << width << "x" << height << " in " << box;
    EXPECT_EQ(fitted.height, fittedHeight) << width << "x" << height << " in " << box;
  }
}

TEST(ScaleToFit, AnImageThatFitsComesBackUnchanged) {
  RgbaImage image = Filled(16, 12, {1, 2, 3, 4});
  // One pixel is changed, so a copy that ignored the pixels would not pass.
  image.Pixel(3, 5)[0] = 200;
  const RgbaImage same = Scaled(image, 256);
  EXPECT_EQ(same.width, 16U);
  EXPECT_EQ(same.height, 12U);
  EXPECT_EQ(same.pixels, image.pixels);
}

TEST(ScaleToFit, AFlatColourStaysExactlyThatColour) {
  // A 100x60 image in a box of 32 gives a height of 60*32/100 = 19.2, so 19.
  const RgbaImage scaled = Scaled(Filled(100, 60, {10, 200, 30, 77}), 32);
  ASSERT_EQ(scaled.width, 32U);
  ASSERT_EQ(scaled.height, 19U);
  EXPECT_EQ(scaled.pixels, Filled(32, 19, {10, 200, 30, 77}).pixels);
}

// Transparent pixels are black here; without premultiplied alpha their
// black would darken the red along the edge.
TEST(ScaleToFit, TransparentPixelsDoNotBleedTheirColourIntoTheEdge) {
  // The 29 opaque red columns do not end on a multiple of the 4:1 reduction. Output column 7
  // therefore mixes red with transparency, and that partly transparent pixel is what
  // sawPartlyTransparent looks for.
  RgbaImage image = Filled(64, 64, {0, 0, 0, 0});
  for (uint32_t y = 0; y < 64; ++y) {
    for (uint32_t x = 0; x < 29; ++x) {
      uint8_t* p = image.Pixel(x, y);
      p[0] = 255;
      p[3] = 255;
    }
  }
  const RgbaImage scaled = Scaled(image, 16);
  bool sawPartlyTransparent = false;
  for (uint32_t y = 0; y < 16; ++y) {
    for (uint32_t x = 0; x < 16; ++x) {
      const uint8_t* p = scaled.Pixel(x, y);
      if (p[3] == 0) continue;
      sawPartlyTransparent = sawPartlyTransparent || p[3] < 255;
      // A red of 254 is also accepted, to allow for rounding when the averaged colour is divided
      // back out by alpha.
      EXPECT_GE(p[0], 254) << x << "," << y;
      EXPECT_EQ(p[1], 0);
      EXPECT_EQ(p[2], 0);
    }
  }
  EXPECT_TRUE(sawPartlyTransparent);
}

TEST(ScaleToFit, ABoxOfZeroOrAnEmptyImageGivesAnEmptyImage) {
  // A box of 0 and an image without pixels must both give an empty image rather than a failure,
  // since Scaled also expects success.
  EXPECT_TRUE(Scaled(Filled(4, 4, {1, 1, 1, 1}), 0).pixels.empty());
  EXPECT_TRUE(Scaled(RgbaImage{}, 16).pixels.empty());
}

}  // namespace
}  // namespace tesvarov::imaging
