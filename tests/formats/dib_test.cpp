/*
 * Checks the DIB size helpers against headers built in place: colour count, palette size and bytes
 * per row for each case, the byte sum of header and palette, and a header read from too few bytes.
 * Several cases feed values whose arithmetic wraps or truncates, so their expected numbers pin
 * down that behaviour.
 */
#include "formats/dib_layout.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

namespace tesvarov::formats {
namespace {

// One parameterised case; its name becomes the test's name and the printed value on failure.
struct DibCase {
  const char* name;
  BitmapInfoHeader header;
  uint16_t colours;
  uint16_t paletteSize;
  int32_t bytesPerLine;
  friend std::ostream& operator<<(std::ostream& out, const DibCase& c) { return out << c.name; }
};

// Only the fields the size helpers are expected to depend on are set.
BitmapInfoHeader Header(int32_t width, uint16_t bitCount, uint16_t planes = 1,
                        uint32_t clrUsed = 0) {
  BitmapInfoHeader header;
  header.biSize = 40;
  header.biWidth = width;
  header.biPlanes = planes;
  header.biBitCount = bitCount;
  header.biClrUsed = clrUsed;
  return header;
}

class DibSizes : public ::testing::TestWithParam<DibCase> {};

TEST_P(DibSizes, ColourCountPaletteAndRowLength) {
  const DibCase& c = GetParam();
  EXPECT_EQ(DibColorCount(c.header), c.colours);
  EXPECT_EQ(DibPaletteSize(c.header), c.paletteSize);
  EXPECT_EQ(DibBytesPerLine(c.header), c.bytesPerLine);
}

// Row lengths round up to four bytes: 16 pixels at 1 bit are 2 bytes but expect 4. Planes multiply
// the row length, not the colours (16×8×2 bits = 32 bytes), and 16384 colours × 4 = 65536 wraps
// the 16-bit palette size to 0.
INSTANTIATE_TEST_SUITE_P(
    RealAndHostileHeaders, DibSizes,
    ::testing::Values(DibCase{"w32_4bit", Header(32, 4), 16, 64, 16},
                      DibCase{"w48_24bit", Header(48, 24), 0, 0, 144},
                      DibCase{"w16_1bit", Header(16, 1), 2, 8, 4},
                      DibCase{"w48_32bit", Header(48, 32), 0, 0, 192},
                      DibCase{"w2_2bit_no_table", Header(2, 2), 0, 0, 4},
                      DibCase{"clr_used_300", Header(32, 8, 1, 300), 300, 1200, 32},
                      DibCase{"clr_used_16384_wraps_palette", Header(32, 8, 1, 16384), 16384, 0,
                              32},
                      DibCase{"clr_used_truncated_to_16_bits", Header(1, 8, 1, 0x10005), 5, 20, 4},
                      DibCase{"planes_2_count_double", Header(16, 8, 2), 256, 1024, 32},
                      DibCase{"planes_ignored_by_colours", Header(16, 4, 0), 16, 64, 0},
                      DibCase{"product_wraps_32_bits", Header(INT_MAX, 32), 0, 0, -4},
                      DibCase{"negative_width", Header(-8, 8), 256, 1024, -8},
                      DibCase{"width_min_int", Header(INT_MIN, 65535, 65535), 0, 0, -268435456}),
    [](const ::testing::TestParamInfo<DibCase>& param) { return param.param.name; });

TEST(DibXorBits, CountsHeaderAndPaletteWithoutWrapping) {
  // 40 header bytes plus a 16-colour palette of 64.
  EXPECT_EQ(DibXorBits(Header(32, 4)), 104U);
  BitmapInfoHeader huge = Header(32, 8);
  huge.biSize = 0xFFFFFFFFU;
  EXPECT_EQ(DibXorBits(huge), 0xFFFFFFFFULL + 1024);
}

TEST(ReadBitmapInfoHeader, MissingBytesReadAsZero) {
  // Ten bytes hold biSize, biWidth and the low half of biHeight; every later field must come back
  // zero.
  const uint8_t bytes[10] = {40, 0, 0, 0, 32, 0, 0, 0, 64, 0};
  BitmapInfoHeader header = ReadBitmapInfoHeader(ByteView(bytes));
  EXPECT_EQ(header.biSize, 40U);
  EXPECT_EQ(header.biWidth, 32);
  EXPECT_EQ(header.biHeight, 64);
  EXPECT_EQ(header.biBitCount, 0);
  EXPECT_EQ(header.biClrUsed, 0U);
}

}  // namespace
}  // namespace tesvarov::formats
