/*
 * Tests the PNG codec and the file writing built on it. A gradient is round-tripped through
 * EncodePng and DecodePng. Hand-built PNGs from PngBytes check that each colour type and depth
 * decodes to 8-bit RGBA, and damaged or oversized files must be refused with the expected
 * DrawingProblem. WritePng runs on the system platform and on a ForwardingPlatform whose writes
 * fail, to check that a failed write leaves the earlier file as it was. RenderImage is given PNG
 * bytes and a cut DIB header.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "imaging/icon_image_rendering.h"
#include "imaging/png_decoding.h"
#include "imaging/png_writing.h"
#include "platform/failure_text.h"
#include "platform/platform.h"
#include "tests/imaging/imaging_values.h"
#include "tests/imaging/png_bytes.h"
#include "tests/support/file_bytes.h"
#include "tests/support/forwarding_platform.h"
#include "tests/support/test_paths.h"

namespace tesvarov::imaging {
namespace {

// Each channel follows its own pattern, so swapped channels or misplaced rows change the pixels.
// The casts keep the low byte: y = 20 gives 260 in green, which is stored as 4.
RgbaImage Gradient(uint32_t width, uint32_t height) {
  RgbaImage image = testing::BlankImage(width, height);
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
  const platform::Result<std::vector<uint8_t>> png = testing::EncodedPng(original);
  ASSERT_TRUE(png);
  const platform::Result<RgbaImage> decoded = DecodePng(formats::ByteView(*png));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, 37U);
  EXPECT_EQ(decoded->height, 21U);
  EXPECT_EQ(decoded->pixels, original.pixels);
  // IHDR: bit depth 8, colour type 6 (RGBA), interlace method 0.
  ASSERT_GT(png->size(), 28U);
  // The 8-byte signature, IHDR's 4-byte length and 4-byte type put width at 16 and height at 20,
  // then bit depth at 24, colour type at 25 and interlace at 28 after the compression and filter
  // bytes.
  EXPECT_EQ((*png)[24], 8);
  EXPECT_EQ((*png)[25], 6);
  EXPECT_EQ((*png)[28], 0);
}

// Each codec (libspng, WIC) gives the same 8-bit RGBA for the colour types
// and depths icons are stored in: tRNS applied, 16 bits cut to 8, and a
// gAMA chunk left unapplied, as Windows shows icons.
TEST(PngCoding, EveryColourTypeDecodesToStraightRgba) {
  // gAMA stores gamma times 100000, so this value means a gamma of exactly 1.0.
  constexpr uint32_t kGammaOne = 100000;
  const struct {
    const char* what;
    testing::PngFields fields;
    std::vector<uint8_t> rgba;
  } cases[] = {
      {"palette with tRNS and gamma 1.0",
       {.bitDepth = 8,
        .colourType = 3,
        .rows = {0, 1},
        .palette = {10, 20, 30, 200, 100, 50},
        .transparency = {128},
        .gamma = kGammaOne},
       {10, 20, 30, 128, 200, 100, 50, 255}},
      {"grey with tRNS",
       {.bitDepth = 8, .colourType = 0, .rows = {0x40, 0x80}, .transparency = {0, 0x40}},
       {0x40, 0x40, 0x40, 0, 0x80, 0x80, 0x80, 255}},
      {"RGB with tRNS and gamma 1.0",
       {.bitDepth = 8,
        .colourType = 2,
        .rows = {0, 0, 255, 1, 2, 3},
        .transparency = {0, 0, 0, 0, 0, 255},
        .gamma = kGammaOne},
       {0, 0, 255, 0, 1, 2, 3, 255}},
      {"grey and alpha",
       {.bitDepth = 8, .colourType = 4, .rows = {0x33, 0x77, 0xCC, 0xFF}},
       {0x33, 0x33, 0x33, 0x77, 0xCC, 0xCC, 0xCC, 0xFF}},
      {"1-bit grey",
       {.bitDepth = 1, .colourType = 0, .rows = {0x40}},
       {0, 0, 0, 255, 255, 255, 255, 255}},
      {"16-bit RGBA",
       {.bitDepth = 16,
        .colourType = 6,
        .rows = {0x12, 0x12, 0x34, 0x34, 0x56, 0x56, 0x78, 0x78, 0xAB, 0xAB, 0xCD, 0xCD, 0xEF, 0xEF,
                 0xFF, 0xFF}},
       {0x12, 0x34, 0x56, 0x78, 0xAB, 0xCD, 0xEF, 0xFF}},
      {"RGBA with gamma 1.0",
       {.rows = {100, 150, 200, 128, 7, 8, 9, 1}, .gamma = kGammaOne},
       {100, 150, 200, 128, 7, 8, 9, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // With a height of 1, all of rows is the single row. In the 1-bit case, 0x40 gives the bits 0
    // then 1, so black then white. In the grey tRNS case, 0x0040 names the transparent grey, so
    // the 0x40 pixel gets alpha 0 while 0x80 stays opaque.
    const std::vector<uint8_t> png = testing::PngBytes(c.fields);
    const platform::Result<RgbaImage> decoded = DecodePng(formats::ByteView(png));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 2U);
    EXPECT_EQ(decoded->height, 1U);
    EXPECT_EQ(std::vector<uint8_t>(decoded->pixels.begin(), decoded->pixels.end()), c.rgba);
  }
}

// The reason a decoding was refused; kNone when it was not refused as a drawing.
platform::DrawingProblem DecodingRefusal(const std::vector<uint8_t>& png) {
  // A success and a failure of any other kind both give kNone, so a case that expects a refusal
  // reason fails either way.
  const platform::Result<RgbaImage> decoded = DecodePng(formats::ByteView(png));
  if (decoded || decoded.failure().kind != platform::FailureKind::kCannotDraw) {
    return platform::DrawingProblem::kNone;
  }
  return platform::DrawingProblemOf(decoded.failure());
}

TEST(PngCoding, BrokenOrOversizedPngsAreRefused) {
  const std::vector<uint8_t> png = testing::PngBytes({.rows = {1, 2, 3, 4, 5, 6, 7, 8}});
  ASSERT_TRUE(DecodePng(formats::ByteView(png)));
  // The signature, IHDR (25 bytes), then IDAT's length and type, zlib's
  // header and the stored block's: the first pixel's bytes follow the
  // row's filter byte.
  constexpr size_t kFirstPixelAt = 8 + 25 + 8 + 2 + 5 + 1;
  std::vector<uint8_t> badChecksum = png;
  // Flipping a pixel byte keeps the stored block's length valid but breaks both the zlib Adler-32
  // and the IDAT CRC.
  badChecksum[kFirstPixelAt] ^= 0xFF;
  const platform::Result<std::vector<uint8_t>> wideEncoded =
      testing::EncodedPng(testing::BlankImage(kMaxImageSide + 1, 1));
  ASSERT_TRUE(wideEncoded);
  const std::vector<uint8_t>& wide = *wideEncoded;
  // Width 0 with one 1-byte row gives a stored row of just the filter byte and that byte.
  const testing::PngFields emptyFields{.width = 0, .height = 1, .rows = {0}};
  // Cutting 20 bytes from the end removes IEND (12 bytes) and IDAT's trailing CRC and Adler-32 (4
  // each). Keeping 20 bytes stops inside IHDR's width field.
  const struct {
    const char* what;
    std::vector<uint8_t> png;
    platform::DrawingProblem refusal;
  } cases[] = {
      {"cut inside IHDR", {png.begin(), png.begin() + 20}, platform::DrawingProblem::kBadPng},
      {"cut inside IDAT", {png.begin(), png.end() - 20}, platform::DrawingProblem::kBadPng},
      {"pixels that fail their checksums", badChecksum, platform::DrawingProblem::kBadPng},
      {"wider than kMaxImageSide", wide, platform::DrawingProblem::kBadSize},
      {"no columns", testing::PngBytes(emptyFields), platform::DrawingProblem::kBadSize},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DecodingRefusal(c.png), c.refusal);
  }
}

TEST(PngCoding, AnEmptyImageIsNotEncoded) {
  // An empty image has no pixels to encode and must fail with kCannotEncode rather than produce a
  // zero-sized PNG.
  const platform::Result<std::vector<uint8_t>> png = testing::EncodedPng(RgbaImage{});
  ASSERT_FALSE(png);
  EXPECT_EQ(png.failure().kind, platform::FailureKind::kCannotEncode);
}

// Reads at most the first 4096 bytes. A file that cannot be opened gives an empty vector, which
// DecodePng then refuses.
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
  // Removes any file left by an earlier run, so that the first WritePng creates the file.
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
  // The bytes still match the first write, so the failed call did not touch the file.
  EXPECT_EQ(FileBytes(path), written);
  static_cast<void>(std::remove(path.c_str()));
}

// The file is written beside the target: a disk that fills part-way
// through the PNG leaves the previous file as it was and nothing else.
TEST(PngCoding, WritePngThatFailsPartWayLeavesThePreviousFileAlone) {
  const std::string folder = testing::ScratchDir();
  const std::string path = testing::JoinPath(folder, "target.png");
  const testing::Bytes previous = {1, 2, 3, 4, 5};
  testing::WriteFileBytes(path, previous);
  testing::ForwardingPlatform fillsUp;
  // Twenty bytes are fewer than the signature and IHDR chunk alone (33 bytes), so the write fails
  // inside the PNG.
  fillsUp.FailWritesAfter(20);
  const platform::Status written = WritePng(fillsUp, path.c_str(), Gradient(5, 4));
  ASSERT_FALSE(written);
  EXPECT_EQ(written.failure().kind, platform::FailureKind::kWriteFailed);
  EXPECT_EQ(fillsUp.writes(), 1) << "the PNG file is one write";
  EXPECT_EQ(testing::ReadFileBytes(path), previous);
  // Only target.png remains, so the file written beside it was removed after the failure.
  EXPECT_EQ(testing::FolderEntries(folder), std::vector<std::string>{"target.png"});
}

TEST(PngCoding, WritePngTellsTheSystemsReasonForAFileItCannotMake) {
  const std::string path = ::testing::TempDir() + "no-such-folder/imaging-write-test.png";
  const platform::Status status =
      WritePng(platform::SystemPlatform(), path.c_str(), Gradient(5, 4));
  ASSERT_FALSE(status);
#ifdef _WIN32
  constexpr uint32_t kNoSuchFolder = 3;  // ERROR_PATH_NOT_FOUND
#else
  constexpr uint32_t kNoSuchFolder = ENOENT;
#endif
  // The parent folder does not exist, and systemCode carries the system's own error number for
  // that rather than a generic failure.
  EXPECT_EQ(status.failure().systemCode, kNoSuchFolder);
}

iconengine::IconImage ImageHolding(const std::vector<uint8_t>& bytes) {
  iconengine::IconImage image;
  // byteCount is set only after the copy, to the number of bytes copied.
  if (image.bits.Allocate(static_cast<uint32_t>(bytes.size()))) {
    std::copy(bytes.begin(), bytes.end(), image.bits.data());
    image.byteCount = static_cast<uint32_t>(bytes.size());
  }
  return image;
}

TEST(RenderImage, TellsPngImagesFromDibsByTheirBytes) {
  const platform::Result<std::vector<uint8_t>> encoded = testing::EncodedPng(Gradient(3, 2));
  ASSERT_TRUE(encoded);
  const std::vector<uint8_t>& png = *encoded;
  const platform::Result<RgbaImage> rendered = RenderImage(ImageHolding(png));
  ASSERT_TRUE(rendered);
  EXPECT_EQ(rendered->pixels, Gradient(3, 2).pixels);

  // A DIB header begins with its own size as a little-endian 32-bit value. A first byte of 40 with
  // zeros after it starts like a 40-byte header, but only 10 bytes follow, so the image is refused
  // as truncated.
  std::vector<uint8_t> headerStart(10, 0);
  headerStart[0] = 40;  // a BITMAPINFOHEADER cut after 10 bytes
  const platform::Result<RgbaImage> refused = RenderImage(ImageHolding(headerStart));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.failure().kind, platform::FailureKind::kCannotDraw);
  EXPECT_EQ(platform::DrawingProblemOf(refused.failure()), platform::DrawingProblem::kTruncated);
  EXPECT_EQ(platform::FailureText(refused.failure()),
            "cannot be drawn: the image holds fewer bytes than its header describes");
}

}  // namespace
}  // namespace tesvarov::imaging
