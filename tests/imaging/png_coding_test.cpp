#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "imaging/icon_image_rendering.h"
#include "imaging/png_decoding.h"
#include "imaging/png_writing.h"
#include "platform/platform.h"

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
  const platform::Result<std::vector<uint8_t>> png = EncodePng(original);
  ASSERT_TRUE(png);
  const platform::Result<RgbaImage> decoded = DecodePng(formats::ByteView(*png));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, 37U);
  EXPECT_EQ(decoded->height, 21U);
  EXPECT_EQ(decoded->pixels, original.pixels);
}

// The reason a decoding was refused; kNone when it was not refused as a drawing.
RenderFailure DecodingRefusal(const std::vector<uint8_t>& png) {
  const platform::Result<RgbaImage> decoded = DecodePng(formats::ByteView(png));
  if (decoded || decoded.failure().kind != platform::FailureKind::kCannotDraw) {
    return RenderFailure::kNone;
  }
  return RenderFailureOf(decoded.failure());
}

TEST(PngCoding, BrokenOrOversizedPngsAreRefused) {
  const std::vector<uint8_t> png = *EncodePng(Gradient(8, 8));
  const std::vector<uint8_t> cut(png.begin(), png.end() - 20);
  EXPECT_EQ(DecodingRefusal(cut), RenderFailure::kBadPng);
  std::vector<uint8_t> badChecksum = png;
  badChecksum[40] ^= 0xFF;  // inside IDAT
  EXPECT_EQ(DecodingRefusal(badChecksum), RenderFailure::kBadPng);
  const std::vector<uint8_t> wide = *EncodePng(NewRgbaImage(kMaxImageSide + 1, 1));
  EXPECT_EQ(DecodingRefusal(wide), RenderFailure::kBadSize);
}

TEST(PngCoding, AnEmptyImageIsNotEncoded) {
  const platform::Result<std::vector<uint8_t>> png = EncodePng(RgbaImage{});
  ASSERT_FALSE(png);
  EXPECT_EQ(png.failure().kind, platform::FailureKind::kCannotEncode);
}

std::vector<uint8_t> FileBytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return bytes;
  bytes.resize(4096);
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
  static_cast<void>(std::fclose(file));
  return bytes;
}

TEST(PngCoding, WritePngReplacesTheTargetOnlyWhenWhole) {
  platform::Platform& system = platform::SystemPlatform();
  const std::string path = ::testing::TempDir() + "imaging-write-test.png";
  static_cast<void>(std::remove(path.c_str()));
  ASSERT_TRUE(WritePng(system, path.c_str(), Gradient(5, 4)));
  const std::vector<uint8_t> written = FileBytes(path);
  const platform::Result<RgbaImage> decoded = DecodePng(formats::ByteView(written));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->pixels, Gradient(5, 4).pixels);
  // An empty image writes nothing and leaves the previous file.
  const platform::Status empty = WritePng(system, path.c_str(), RgbaImage{});
  ASSERT_FALSE(empty);
  EXPECT_EQ(empty.failure().kind, platform::FailureKind::kCannotEncode);
  EXPECT_EQ(FileBytes(path), written);
  static_cast<void>(std::remove(path.c_str()));
}

TEST(PngCoding, WritePngTellsTheSystemsReasonForAFileItCannotMake) {
  const std::string path = ::testing::TempDir() + "no-such-folder/imaging-write-test.png";
  const platform::Status status =
      WritePng(platform::SystemPlatform(), path.c_str(), Gradient(5, 4));
  ASSERT_FALSE(status);
  EXPECT_EQ(status.failure().systemCode, static_cast<uint32_t>(ENOENT));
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
  const platform::Result<RgbaImage> rendered = RenderImage(ImageHolding(png));
  ASSERT_TRUE(rendered);
  EXPECT_EQ(rendered->pixels, Gradient(3, 2).pixels);

  std::vector<uint8_t> headerStart(10, 0);
  headerStart[0] = 40;  // a BITMAPINFOHEADER cut after 10 bytes
  const platform::Result<RgbaImage> refused = RenderImage(ImageHolding(headerStart));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.failure().kind, platform::FailureKind::kCannotDraw);
  EXPECT_EQ(RenderFailureOf(refused.failure()), RenderFailure::kTruncated);
  EXPECT_EQ(DrawingFailureText(refused.failure()),
            "the image holds fewer bytes than its header describes");
}

}  // namespace
}  // namespace tesvarov::imaging
