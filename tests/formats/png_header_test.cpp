/*
 * Checks that the PNG header reader takes width, height and bits per pixel only from a whole IHDR
 * chunk right after the signature. It gives nothing for a cut, renamed, unsigned or too-wide
 * image, while the signature check alone still accepts an image cut inside IHDR.
 */
#include "formats/png_header.h"

#include <gtest/gtest.h>

#include <optional>
#include <span>

#include "tests/support/icon_bytes.h"

namespace tesvarov::formats {
namespace {

ByteView ViewOf(const testing::Bytes& bytes) { return ByteView(std::span<const uint8_t>(bytes)); }

TEST(ReadPngImageInfo, TakesSizeAndDepthFromAWholeIhdr) {
  const testing::Bytes rgba = testing::MakePngLikeImage(256, 128, 8, 6);
  const std::optional<PngImageInfo> info = ReadPngImageInfo(ViewOf(rgba));
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->width, 256);
  EXPECT_EQ(info->height, 128);
  // Eight bits per sample with colour type 6, four samples per pixel in the PNG standard, gives
  // 32.
  EXPECT_EQ(info->bitsPerPixel, 32U);
}

TEST(ReadPngImageInfo, GivesNothingWithoutAWholeIhdr) {
  const testing::Bytes whole = testing::MakePngLikeImage(256, 256, 8, 6);
  testing::Bytes cut = whole;
  cut.resize(25);  // the colour type is missing
  testing::Bytes otherChunk = whole;
  // The chunk type sits at bytes 12 to 15, after the 8-byte signature and 4-byte length; byte 12
  // keeps its 'I'.
  otherChunk[13] = 'D';  // IDAT, not IHDR
  otherChunk[14] = 'A';
  otherChunk[15] = 'T';
  testing::Bytes notPng = whole;
  notPng[1] = 'Q';
  // 0x80000000 is one past the largest signed 32-bit value, so the width cannot be taken.
  const testing::Bytes tooWide = testing::MakePngLikeImage(0x80000000U, 16, 8, 6);
  for (const testing::Bytes& bytes : {cut, otherChunk, notPng, tooWide}) {
    EXPECT_FALSE(ReadPngImageInfo(ViewOf(bytes)).has_value());
  }
  // The 25-byte cut keeps the whole signature and passes; a changed signature byte does not.
  EXPECT_TRUE(IsPngImage(ViewOf(cut)));
  EXPECT_FALSE(IsPngImage(ViewOf(notPng)));
}

}  // namespace
}  // namespace tesvarov::formats
