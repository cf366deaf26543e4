// The best image as PNG bytes: a stored PNG shown as it is stored is handed
// out byte for byte; one that is scaled, or whose look depends on more than
// its pixels, is encoded again from what was drawn.
#include "imaging/best_png.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "imaging/png_decoding.h"
#include "imaging/png_writing.h"
#include "tests/imaging/imaging_values.h"
#include "tests/support/icon_image_loading.h"
#include "tests/support/recording_sink.h"

namespace tesvarov::imaging {
namespace {

using Bytes = std::vector<uint8_t>;

RgbaImage Checkers(uint32_t side) {
  RgbaImage image = testing::BlankImage(side, side);
  for (uint32_t y = 0; y < side; ++y) {
    for (uint32_t x = 0; x < side; ++x) {
      uint8_t* p = image.Pixel(x, y);
      p[0] = ((x ^ y) & 1) != 0 ? 255 : 0;
      p[1] = static_cast<uint8_t>(x * 5);
      p[2] = static_cast<uint8_t>(y * 3);
      p[3] = static_cast<uint8_t>(128 + x);
    }
  }
  return image;
}

uint32_t Crc32(const Bytes& bytes, size_t from, size_t count) {
  uint32_t crc = 0xFFFFFFFFU;
  for (size_t i = from; i < from + count; ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320U & (0U - (crc & 1U)));
  }
  return ~crc;
}

// The PNG with a gAMA chunk behind its IHDR: 100000 is gamma 1.0, 45455
// sRGB's 1/2.2.
Bytes WithGamma(const Bytes& png, uint32_t gamma) {
  Bytes chunk = {0, 0, 0, 4, 'g', 'A', 'M', 'A'};
  for (int shift = 24; shift >= 0; shift -= 8)
    chunk.push_back(static_cast<uint8_t>(gamma >> shift));
  const uint32_t crc = Crc32(chunk, 4, 8);
  for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(static_cast<uint8_t>(crc >> shift));
  Bytes result = png;
  constexpr size_t kBehindIhdr = 8 + 25;  // the signature and the IHDR chunk
  result.insert(result.begin() + kBehindIhdr, chunk.begin(), chunk.end());
  return result;
}

TEST(BestImagePng, StoredPngShownAsStoredIsHandedOutAsItIs) {
  const RgbaImage picture = Checkers(32);
  const platform::Result<Bytes> stored = testing::EncodedPng(picture);
  ASSERT_TRUE(stored);
  const iconengine::IconImageSetPtr set = testing::IconImageSetOf({*stored});
  ASSERT_TRUE(set && set->images[0].isPng);

  const platform::Result<Bytes> asked = BestImagePng(*set, 32);
  ASSERT_TRUE(asked);
  EXPECT_EQ(*asked, *stored);
  // Asked for more room than it takes, it is still shown unscaled.
  const platform::Result<Bytes> roomy = BestImagePng(*set, 48);
  ASSERT_TRUE(roomy);
  EXPECT_EQ(*roomy, *stored);
  // sRGB's own gamma, as many stored icons carry it, changes nothing.
  const Bytes srgb = WithGamma(*stored, 45455);
  const iconengine::IconImageSetPtr marked = testing::IconImageSetOf({srgb});
  const platform::Result<Bytes> same = BestImagePng(*marked, 32);
  ASSERT_TRUE(same);
  EXPECT_EQ(*same, srgb);
}

TEST(BestImagePng, ScaledOrGammaMarkedPngIsEncodedFromItsPixels) {
  const RgbaImage picture = Checkers(32);
  const platform::Result<Bytes> plain = testing::EncodedPng(picture);
  ASSERT_TRUE(plain);
  const Bytes gamma = WithGamma(*plain, 100000);
  const struct {
    const char* what;
    Bytes stored;
    uint32_t size;
  } cases[] = {{"scaled down", *plain, 16}, {"marked with a gamma", gamma, 32}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const iconengine::IconImageSetPtr set = testing::IconImageSetOf({c.stored});
    ASSERT_TRUE(set);
    const platform::Result<Bytes> png = BestImagePng(*set, c.size);
    ASSERT_TRUE(png);
    EXPECT_NE(*png, c.stored);
    const platform::Result<RgbaImage> decoded = DecodePng(formats::ByteView(*png));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, c.size);
    if (c.size == 32) {
      EXPECT_EQ(decoded->pixels, picture.pixels);
    }
  }
}

// Stored as it is or encoded, the file is one write to the sink; a sink
// that refuses it gives its own failure.
TEST(WriteBestImagePng, TheFileIsOneWrite) {
  const platform::Result<Bytes> stored = testing::EncodedPng(Checkers(32));
  ASSERT_TRUE(stored);
  const iconengine::IconImageSetPtr set = testing::IconImageSetOf({*stored});
  ASSERT_TRUE(set);
  for (const uint32_t size : {32U, 16U}) {
    SCOPED_TRACE(size);
    testing::RecordingSink sink;
    ASSERT_TRUE(WriteBestImagePng(*set, size, sink));
    ASSERT_EQ(sink.pieces().size(), 1U);
    const platform::Result<Bytes> best = BestImagePng(*set, size);
    ASSERT_TRUE(best);
    EXPECT_EQ(sink.pieces()[0], *best);

    testing::RecordingSink refusing;
    refusing.FailFromWrite(1);
    const platform::Status refused = WriteBestImagePng(*set, size, refusing);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.failure().kind, platform::FailureKind::kWriteFailed);
  }
}

}  // namespace
}  // namespace tesvarov::imaging
