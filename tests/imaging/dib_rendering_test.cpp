/*
 * Checks how RenderDib turns icon DIB bytes into RGBA pixels, and which inputs it refuses.
 * DibBytes builds each input from DibFields. Render and ExpectPixels draw it and compare chosen
 * pixels, where (0, 0) is the top-left pixel, although rows are stored bottom row first.
 * RefusedCases lists malformed images, each cut by some trailing bytes, with the DrawingProblem
 * expected. Each one is rendered from an exactly sized copy, so any read past the end is caught.
 */
#include "imaging/dib_rendering.h"
#include "platform/failure_text.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>

#include "tests/imaging/dib_bytes.h"

namespace tesvarov::imaging {
namespace {

using testing::DibBytes;
using testing::DibFields;
using Rgba = std::array<uint8_t, 4>;

// Reads the four bytes in RGBA order. A stored BGR of 7, 8, 9 therefore reads back as 9, 8, 7.
Rgba At(const RgbaImage& image, uint32_t x, uint32_t y) {
  const uint8_t* p = image.Pixel(x, y);
  return {p[0], p[1], p[2], p[3]};
}

platform::Result<RgbaImage> Render(const DibFields& fields) {
  const std::vector<uint8_t> bytes = DibBytes(fields);
  return RenderDib(formats::ByteView(bytes));
}

struct PixelAt {
  uint32_t x;
  uint32_t y;
  Rgba rgba;
};

// Renders the image and compares the pixels named.
void ExpectPixels(const DibFields& fields, std::initializer_list<PixelAt> expected) {
  const platform::Result<RgbaImage> image = Render(fields);
  // The assertion leaves only this helper. The failure text tells why drawing was refused.
  ASSERT_TRUE(image) << platform::FailureText(image.failure());
  for (const PixelAt& pixel : expected) {
    EXPECT_EQ(At(*image, pixel.x, pixel.y), pixel.rgba)
        << "at (" << pixel.x << ", " << pixel.y << ")";
  }
}

// A 2 × 2 32-bit image: stored bottom row first, BGRA.
DibFields ThirtyTwoBit(uint8_t alphaTopLeft, uint8_t alphaBottomRight) {
  DibFields fields;
  // Two 32-bit pixels make 8 bytes per row, already a multiple of 4, so the rows need no padding.
  fields.xorRows = {1,  2,  3,  0,
                    4,  5,  6,  alphaBottomRight,  // bottom row
                    7,  8,  9,  alphaTopLeft,
                    10, 11, 12, 0};                 // top row
  // Mask rows hold 1 bit per pixel, padded to 4 bytes. In the bottom row, 0x40 is the second bit,
  // pixel x = 1; in the top row, 0x80 is pixel x = 0.
  fields.andRows = {0x40, 0, 0, 0, 0x80, 0, 0, 0};  // bottom right, top left masked
  return fields;
}

TEST(RenderDib, ThirtyTwoBitsUseTheirAlphaAndIgnoreTheMask) {
  // One nonzero alpha is enough for alpha to rule. The masked top-left pixel keeps 200, and the
  // unmasked pixels keep 0.
  ExpectPixels(ThirtyTwoBit(200, 0), {{0, 0, {9, 8, 7, 200}},  // masked, yet its alpha counts
                                      {1, 0, {12, 11, 10, 0}},
                                      {0, 1, {3, 2, 1, 0}},
                                      {1, 1, {6, 5, 4, 0}}});
}

TEST(RenderDib, ThirtyTwoBitsWithEveryAlphaZeroUseTheMask) {
  // With every alpha 0, the mask decides: masked pixels get 0 and unmasked ones get 255.
  ExpectPixels(ThirtyTwoBit(0, 0), {{0, 0, {9, 8, 7, 0}},
                                    {1, 0, {12, 11, 10, 255}},
                                    {0, 1, {3, 2, 1, 255}},
                                    {1, 1, {6, 5, 4, 0}}});
}

// Favicons store their 32-bit images without the AND rows.
TEST(RenderDib, ThirtyTwoBitsWithoutTheirMaskAreDrawnFromTheirAlpha) {
  DibFields favicon = ThirtyTwoBit(200, 0);
  favicon.andRows.clear();
  ExpectPixels(favicon, {{0, 0, {9, 8, 7, 200}},
                         {1, 0, {12, 11, 10, 0}},
                         {0, 1, {3, 2, 1, 0}},
                         {1, 1, {6, 5, 4, 0}}});
  // No mask to fall back on: alpha 0 everywhere draws nothing at all.
  favicon = ThirtyTwoBit(0, 0);
  favicon.andRows.clear();
  ExpectPixels(
      favicon,
      {{0, 0, {9, 8, 7, 0}}, {1, 0, {12, 11, 10, 0}}, {0, 1, {3, 2, 1, 0}}, {1, 1, {6, 5, 4, 0}}});
}

TEST(RenderDib, TwentyFourBitRowsArePaddedAndStoredBottomUp) {
  // Three 24-bit pixels take 9 bytes, padded to 12. In the bottom row's mask, 0x20 is the third
  // bit, so (2, 1) alone is transparent.
  const DibFields fields{.width = 3,
                         .bitCount = 24,
                         .xorRows = {1, 1, 1, 2, 2, 2, 3, 3, 3, 0, 0, 0,   // bottom row, padded
                                     4, 4, 4, 5, 5, 5, 6, 6, 6, 0, 0, 0},  // top row
                         .andRows = {0x20, 0, 0, 0, 0, 0, 0, 0}};  // bottom row's third pixel
  ExpectPixels(fields, {{0, 0, {4, 4, 4, 255}}, {2, 0, {6, 6, 6, 255}}, {2, 1, {3, 3, 3, 0}}});
}

TEST(RenderDib, ColourTableHasBiClrUsedEntriesAndIndicesBeyondItAreBlack) {
  // Pixels right after three entries; index 9 lies beyond the table.
  const DibFields fields{.bitCount = 8,
                         .clrUsed = 3,
                         .colorTable = {0x102030, 0x405060, 0x708090},
                         .xorRows = {2, 0, 0, 0, 1, 9, 0, 0},
                         .andRows = std::vector<uint8_t>(8, 0)};
  ExpectPixels(
      fields,
      {{0, 0, {0x40, 0x50, 0x60, 255}}, {1, 0, {0, 0, 0, 255}}, {0, 1, {0x70, 0x80, 0x90, 255}}});
}

TEST(RenderDib, OneAndFourBitPixelsReadFromTheHighBitsFirst) {
  // Nine 1-bit pixels fill 2 bytes, padded to 4. The high bit of each byte comes first, so 0x80
  // 0x80 sets pixels 0 and 8 to entry 1, which is blue.
  const DibFields one{.width = 9,
                      .height = 1,
                      .bitCount = 1,
                      .colorTable = {0xFF0000, 0x0000FF},
                      .xorRows = {0x80, 0x80, 0, 0},  // pixels 0 and 8
                      .andRows = {0, 0, 0, 0}};
  ExpectPixels(one, {{0, 0, {0, 0, 255, 255}}, {1, 0, {255, 0, 0, 255}}, {8, 0, {0, 0, 255, 255}}});

  // The copy keeps the 4-byte mask row, which is still one whole padded row for 3 pixels.
  DibFields four = one;
  four.width = 3;
  four.bitCount = 4;
  four.clrUsed = 0;
  four.colorTable = std::vector<uint32_t>(16, 0);
  four.colorTable[1] = 0x010203;
  four.colorTable[15] = 0xF0F0F0;
  // The high nibble comes first: 0x1F gives entries 1 and 15, and 0x10 gives entry 1.
  four.xorRows = {0x1F, 0x10, 0, 0};
  ExpectPixels(four,
               {{0, 0, {1, 2, 3, 255}}, {1, 0, {0xF0, 0xF0, 0xF0, 255}}, {2, 0, {1, 2, 3, 255}}});
}

TEST(RenderDib, SixteenBitChannelsWidenByRepeatingTheirTopBits) {
  // At 16 bits, each 5-bit channel widens to 8 bits by shifting left 3 and repeating its top 3
  // bits. So 16 (10000b) becomes 128 + 4 = 132, and 31 becomes 248 + 7 = 255.
  const DibFields fields{.height = 1,
                         .bitCount = 16,
                         .xorRows = {0x10, 0x42, 0xFF, 0x7F},  // 0x4210: 16s; 0x7FFF: 31s
                         .andRows = {0, 0, 0, 0}};
  ExpectPixels(fields, {{0, 0, {132, 132, 132, 255}}, {1, 0, {255, 255, 255, 255}}});
}

struct RefusedCase {
  std::string name;
  DibFields fields;
  // The number of bytes removed from the end of DibBytes' output before rendering.
  size_t cutBytes;
  platform::DrawingProblem failure;
};

std::vector<RefusedCase> RefusedCases() {
  // This image is 64 bytes: a 40-byte header, 16 XOR bytes and 8 mask bytes. Cutting 8 removes
  // exactly the mask, 9 also takes one XOR byte, and 24 leaves the header alone.
  const DibFields whole = ThirtyTwoBit(255, 255);
  auto with = [&](auto change) {
    DibFields fields = whole;
    change(fields);
    return fields;
  };
  const DibFields twentyFour = with([](DibFields& f) {
    f.bitCount = 24;
    // Two 24-bit pixels take 6 bytes, padded to 8, so two rows are 16 bytes. Cutting 8 then
    // removes just the mask.
    f.xorRows = std::vector<uint8_t>(16, 7);
  });
  return {
      // Some of the mask is there, but not all of it.
      {"MaskCutShort", whole, 1, platform::DrawingProblem::kTruncated},
      {"MaskCutToOneByte", whole, 7, platform::DrawingProblem::kTruncated},
      // No mask and the last XOR byte missing too.
      {"MaskAndXorRowsCutShort", whole, 9, platform::DrawingProblem::kTruncated},
      // Only 32-bit images may leave their mask out.
      {"TwentyFourBitsWithoutMask", twentyFour, 8, platform::DrawingProblem::kTruncated},
      {"EightBitsWithoutMask", with([](DibFields& f) {
         f.bitCount = 8;
         // 256 entries make a 1024-byte table. Each 8-bit row is 4 bytes, so cutting 8 again drops
         // exactly the mask.
         f.colorTable = std::vector<uint32_t>(256, 0);
         f.xorRows = std::vector<uint8_t>(8, 1);
       }),
       8, platform::DrawingProblem::kTruncated},
      {"HeaderOnly", whole, 24, platform::DrawingProblem::kTruncated},
      {"HeaderCutShort", whole, 64 - 39, platform::DrawingProblem::kTruncated},  // 39 of 64 bytes
      {"Rle8", with([](DibFields& f) { f.compression = 1; }), 0,
       platform::DrawingProblem::kUnsupportedCompression},
      {"Bitfields", with([](DibFields& f) { f.compression = 3; }), 0,
       platform::DrawingProblem::kUnsupportedCompression},
      {"EmbeddedPng", with([](DibFields& f) { f.compression = 5; }), 0,
       platform::DrawingProblem::kUnsupportedCompression},
      {"CoreHeader", with([](DibFields& f) { f.headerSize = 12; }), 0,
       platform::DrawingProblem::kUnsupportedHeader},
      {"SevenBits", with([](DibFields& f) { f.bitCount = 7; }), 0,
       platform::DrawingProblem::kUnsupportedDepth},
      {"ZeroBits", with([](DibFields& f) { f.bitCount = 0; }), 0,
       platform::DrawingProblem::kUnsupportedDepth},
      {"ZeroWidth", with([](DibFields& f) { f.width = 0; }), 0, platform::DrawingProblem::kBadSize},
      {"NegativeHeight", with([](DibFields& f) { f.height = -2; }), 0,
       platform::DrawingProblem::kBadSize},
      {"WiderThanTheCap", with([](DibFields& f) { f.width = 4097; }), 0,
       platform::DrawingProblem::kBadSize},
      {"HugeWidthFewBytes", with([](DibFields& f) { f.width = 0x7FFFFFFF; }), 0,
       platform::DrawingProblem::kBadSize},
      // The largest allowed size over a few bytes is refused before any
      // allocation: the rows are not there.
      {"LargestSizeFewBytes", with([](DibFields& f) { f.width = f.height = 4096; }), 0,
       platform::DrawingProblem::kTruncated},
      {"TableOver256", with([](DibFields& f) {
         f.bitCount = 8;
         f.clrUsed = 257;
       }),
       0, platform::DrawingProblem::kBadColorTable},
      // The engine keeps the low 16 bits of biClrUsed (5 here); drawing
      // takes the header's count whole and refuses it.
      {"TableCountBeyond16Bits", with([](DibFields& f) {
         f.bitCount = 8;
         f.clrUsed = 0x10005;
         f.colorTable = std::vector<uint32_t>(5, 0);
         f.xorRows = std::vector<uint8_t>(8, 1);
       }),
       0, platform::DrawingProblem::kBadColorTable},
  };
}

TEST(RenderDib, RefusesWhatItCannotDrawWithoutReadingPastTheImage) {
  for (const RefusedCase& c : RefusedCases()) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = DibBytes(c.fields);
    bytes.resize(bytes.size() - c.cutBytes);
    // An exactly sized copy, so a read past the end is caught by the sanitizers.
    const std::vector<uint8_t> exact(bytes.begin(), bytes.end());
    const platform::Result<RgbaImage> image = RenderDib(formats::ByteView(exact));
    // A drawn image is reported, and the loop moves on without reading failure() from a success.
    if (image) {
      ADD_FAILURE() << "drawn instead of refused";
      continue;
    }
    // Every refusal here has the kind kCannotDraw, and DrawingProblemOf gives the specific reason.
    EXPECT_EQ(image.failure().kind, platform::FailureKind::kCannotDraw);
    EXPECT_EQ(platform::DrawingProblemOf(image.failure()), c.failure);
  }
}

}  // namespace
}  // namespace tesvarov::imaging
