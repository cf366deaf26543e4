#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "imaging/icon_image_rendering.h"
#include "imaging/png_decoding.h"
#include "imaging/png_writing.h"

namespace tesvarov::imaging {
namespace {

RgbaImage Gradient(uint32_t width, uint32_t height) {
  RgbaImage image = NewRgbaImage(width, height);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      uint8_t* p = image.Pixel(x, y);
      p[0] = static_cast<uint8_t>(x * 7);
      p[1] = static_cast<uint8_t>(y * 13);
      p[2] = static_cast<uint8_t>(x ^ y);
      p[3] = static_cast<uint8_t>(x * y);
    }
  }
  return image;
}

TEST(PngCoding, WhatIsEncodedDecodesToTheSamePixels) {
  const RgbaImage original = Gradient(37, 21);
  const std::optional<std::vector<uint8_t>> png = EncodePng(original);
  ASSERT_TRUE(png);
  RgbaImage decoded;
  ASSERT_EQ(DecodePng(formats::ByteView(*png), &decoded), RenderFailure::kNone);
  EXPECT_EQ(decoded.width, 37U);
  EXPECT_EQ(decoded.height, 21U);
  EXPECT_EQ(decoded.pixels, original.pixels);
}

TEST(PngCoding, BrokenOrOversizedPngsAreRefused) {
  const std::vector<uint8_t> png = *EncodePng(Gradient(8, 8));
  std::vector<uint8_t> cut(png.begin(), png.end() - 20);
  RgbaImage image;
  EXPECT_EQ(DecodePng(formats::ByteView(cut), &image), RenderFailure::kBadPng);
  std::vector<uint8_t> badChecksum = png;
  badChecksum[40] ^= 0xFF;  // inside IDAT
  EXPECT_EQ(DecodePng(formats::ByteView(badChecksum), &image), RenderFailure::kBadPng);
  const std::vector<uint8_t> wide = *EncodePng(NewRgbaImage(kMaxImageSide + 1, 1));
  EXPECT_EQ(DecodePng(formats::ByteView(wide), &image), RenderFailure::kBadSize);
}

TEST(PngCoding, AnEmptyImageIsNotEncoded) { EXPECT_FALSE(EncodePng(RgbaImage{})); }

TEST(PngCoding, WritePngReplacesTheTargetOnlyWhenWhole) {
  const std::string path = ::testing::TempDir() + "imaging-write-test.png";
  static_cast<void>(std::remove(path.c_str()));
  ASSERT_TRUE(WritePng(path.c_str(), Gradient(5, 4)));
  std::FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  std::vector<uint8_t> written(4096);
  written.resize(std::fread(written.data(), 1, written.size(), file));
  static_cast<void>(std::fclose(file));
  RgbaImage decoded;
  ASSERT_EQ(DecodePng(formats::ByteView(written), &decoded), RenderFailure::kNone);
  EXPECT_EQ(decoded.pixels, Gradient(5, 4).pixels);
  // An empty image writes nothing and leaves the previous file.
  EXPECT_FALSE(WritePng(path.c_str(), RgbaImage{}));
  file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  static_cast<void>(std::fclose(file));
  static_cast<void>(std::remove(path.c_str()));
}

iconengine::IconImage ImageHolding(const std::vector<uint8_t>& bytes) {
  iconengine::IconImage image;
  if (image.bits.Allocate(static_cast<uint32_t>(bytes.size()))) {
    std::copy(bytes.begin(), bytes.end(), image.bits.data());
    image.byteCount = static_cast<uint32_t>(bytes.size());
  }
  return image;
}

TEST(RenderImage, TellsPngImagesFromDibsByTheirBytes) {
  const std::vector<uint8_t> png = *EncodePng(Gradient(3, 2));
  const RenderedImage rendered = RenderImage(ImageHolding(png));
  ASSERT_EQ(rendered.failure, RenderFailure::kNone);
  EXPECT_EQ(rendered.image.pixels, Gradient(3, 2).pixels);

  std::vector<uint8_t> headerStart(10, 0);
  headerStart[0] = 40;  // a BITMAPINFOHEADER cut after 10 bytes
  const RenderedImage refused = RenderImage(ImageHolding(headerStart));
  EXPECT_EQ(refused.failure, RenderFailure::kTruncated);
  EXPECT_TRUE(refused.image.pixels.empty());
}

}  // namespace
}  // namespace tesvarov::imaging
