/*
 * Reduces an RGBA image to a 64-bit difference hash: each pixel becomes one grey byte, the grey
 * picture is resampled to 9 columns and then to 8 rows by two separate Lanczos passes, and each
 * row's eight comparisons of neighbouring pixels fill one byte. Coefficients builds the
 * fixed-point taps for one dimension, Resample applies them along rows or along columns, and Clip8
 * turns each weighted sum back into a byte. Each pass writes into a newly allocated Grey, and any
 * failed allocation comes back as kOutOfMemory.
 */
#include "hashing/difference_hash.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "imaging/owned_array.h"

namespace tesvarov::hashing {
namespace {

constexpr uint32_t kHashColumns = 9;
constexpr uint32_t kHashRows = 8;
// 22 fractional bits: 32 less 8 for a sample and 2 to spare, so a weight of 1.0 is 1 << 22 =
// 4194304.
constexpr int kPrecisionBits = 32 - 8 - 2;
constexpr double kLanczosSupport = 3.0;

double Sinc(double x) {
  // The quotient would be 0/0 at zero, where the limit is 1.
  if (x == 0.0) return 1.0;
  x *= std::numbers::pi;
  return std::sin(x) / x;
}

double Lanczos(double x) {
  // The window is half-open, from -3 up to but not including 3, and zero everywhere else.
  if (-kLanczosSupport <= x && x < kLanczosSupport) return Sinc(x) * Sinc(x / kLanczosSupport);
  return 0.0;
}

// The weights of one output sample: the first input sample they apply to
// and one fixed-point weight per input sample from there.
struct Taps {
  uint32_t first = 0;
  uint32_t count = 0;
  imaging::OwnedArray<int32_t> weights;
};

// The taps of each of `outSize` samples reduced from `inSize` ones.
platform::Result<imaging::OwnedArray<Taps>> Coefficients(uint32_t inSize, uint32_t outSize) {
  imaging::OwnedArray<Taps> all;
  if (!all.Allocate(outSize)) return platform::FailureOf(platform::FailureKind::kOutOfMemory);
  // Above 1 when reducing. For 32 columns to 9, scale and filterScale are 3.555… and support is
  // 10.67 input samples on each side of a centre.
  const double scale = static_cast<double>(inSize) / outSize;
  const double filterScale = std::max(scale, 1.0);
  const double support = kLanczosSupport * filterScale;
  // Multiplied by its inverse rather than divided, as Pillow does, so that
  // every weight rounds alike.
  const double inverseScale = 1.0 / filterScale;
  imaging::OwnedArray<double> weights;
  // Sized for the widest window: with support 10.67 that is 11 × 2 + 1 = 23 scratch weights,
  // reused by every output sample.
  if (!weights.Allocate(static_cast<size_t>(std::ceil(support)) * 2 + 1)) {
    return platform::FailureOf(platform::FailureKind::kOutOfMemory);
  }
  for (uint32_t out = 0; out < outSize; ++out) {
    // The middle of output sample `out` in input coordinates: out 0 at scale 3.555 gives 1.78, so
    // from = max(int(-8.39), 0) = 0 and to = min(int(12.95), 32) = 12, which makes 12 taps.
    const double center = (out + 0.5) * scale;
    // Pillow's own rounding (half up, then truncated toward zero), kept bit
    // for bit so that the hashes agree with what the triage tools compute.
    // NOLINTNEXTLINE(bugprone-incorrect-roundings)
    const int from = std::max(static_cast<int>(center - support + 0.5), 0);
    // NOLINTNEXTLINE(bugprone-incorrect-roundings)
    const int to = std::min(static_cast<int>(center + support + 0.5), static_cast<int>(inSize));
    // An empty window gets no taps, and the output sample then keeps only the rounding half.
    const uint32_t count = to > from ? static_cast<uint32_t>(to - from) : 0;
    double sum = 0.0;
    for (uint32_t i = 0; i < count; ++i) {
      // The distance from the centre to the middle of input sample from + i, brought back into the
      // filter's own units.
      weights[i] = Lanczos((static_cast<int>(i) + from - center + 0.5) * inverseScale);
      sum += weights[i];
    }
    Taps& taps = all[out];
    taps.first = static_cast<uint32_t>(from);
    taps.count = count;
    // Allocate is never asked for zero weights, even when count is 0.
    if (!taps.weights.Allocate(count == 0 ? 1 : count)) {
      return platform::FailureOf(platform::FailureKind::kOutOfMemory);
    }
    for (uint32_t i = 0; i < count; ++i) {
      // Dividing by the sum makes the weights add up to 1. A zero sum leaves them as they are.
      const double weight = sum != 0.0 ? weights[i] / sum : weights[i];
      const double fixed = weight * (1 << kPrecisionBits);
      // Rounds half away from zero, for negative lobes as for positive ones.
      taps.weights[i] = static_cast<int32_t>(weight < 0 ? fixed - 0.5 : fixed + 0.5);
    }
  }
  return all;
}

uint8_t Clip8(int64_t sum) {
  // The sum carries 22 fractional bits, so 255 is returned once its integer part reaches 256 (1 <<
  // 30).
  if (sum >= (int64_t{1} << kPrecisionBits << 8)) return 255;
  if (sum <= 0) return 0;
  return static_cast<uint8_t>(sum >> kPrecisionBits);
}

// A grey picture: one byte a pixel, rows from the top.
struct Grey {
  uint32_t width = 0;
  uint32_t height = 0;
  imaging::OwnedArray<uint8_t> pixels;
  uint8_t At(uint32_t x, uint32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

platform::Result<Grey> NewGrey(uint32_t width, uint32_t height) {
  Grey grey;
  grey.width = width;
  grey.height = height;
  if (!grey.pixels.Allocate(static_cast<size_t>(width) * height)) {
    return platform::FailureOf(platform::FailureKind::kOutOfMemory);
  }
  return grey;
}

// One pass: every row to `width` samples, or every column to `height`.
platform::Result<Grey> Resample(const Grey& in, uint32_t width, uint32_t height) {
  // One dimension changes per call. A changed width means a horizontal pass, and otherwise the
  // pass runs down the columns.
  const bool across = width != in.width;
  platform::Result<imaging::OwnedArray<Taps>> taps =
      across ? Coefficients(in.width, width) : Coefficients(in.height, height);
  if (!taps) return taps.failure();
  platform::Result<Grey> out = NewGrey(width, height);
  if (!out) return out.failure();
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      const Taps& tap = (*taps)[across ? x : y];
      // Starting from half a unit (1 << 21) makes the truncating shift in Clip8 round to nearest.
      int64_t sum = int64_t{1} << (kPrecisionBits - 1);
      for (uint32_t i = 0; i < tap.count; ++i) {
        const uint8_t sample = across ? in.At(tap.first + i, y) : in.At(x, tap.first + i);
        sum += static_cast<int64_t>(sample) * tap.weights[i];
      }
      out->pixels[static_cast<size_t>(y) * width + x] = Clip8(sum);
    }
  }
  return out;
}

}  // namespace

platform::Result<uint64_t> DifferenceHash(const imaging::RgbaImage& image) {
  if (image.width == 0 || image.height == 0) {
    return platform::FailureOf(platform::FailureKind::kInvalidArgument);
  }
  platform::Result<Grey> grey = NewGrey(image.width, image.height);
  if (!grey) return grey.failure();
  for (uint32_t y = 0; y < image.height; ++y) {
    for (uint32_t x = 0; x < image.width; ++x) {
      const uint8_t* rgba = image.Pixel(x, y);
      // The three factors add up to 65536, so white gives (255 · 65536 + 32768) >> 16 = 255, and
      // the largest sum still fits in 32 bits.
      const uint32_t luma = rgba[0] * 19595u + rgba[1] * 38470u + rgba[2] * 7471u + 0x8000u;
      grey->pixels[static_cast<size_t>(y) * image.width + x] = static_cast<uint8_t>(luma >> 16);
    }
  }
  Grey small = std::move(*grey);
  // A picture already 9 columns wide skips the horizontal pass. The second call keeps width 9, so
  // Resample picks the vertical pass.
  if (small.width != kHashColumns) {
    platform::Result<Grey> across = Resample(small, kHashColumns, small.height);
    if (!across) return across.failure();
    small = std::move(*across);
  }
  if (small.height != kHashRows) {
    platform::Result<Grey> down = Resample(small, kHashColumns, kHashRows);
    if (!down) return down.failure();
    small = std::move(*down);
  }
  uint64_t hash = 0;
  for (uint32_t row = 0; row < kHashRows; ++row) {
    uint64_t byte = 0;
    // Columns 0 to 7 are each compared with the column to their right; column c sets bit c.
    for (uint32_t column = 0; column < kHashColumns - 1; ++column) {
      if (small.At(column, row) > small.At(column + 1, row)) byte |= uint64_t{1} << column;
    }
    // Row 0 is shifted by 56 into the highest byte, and row 7 stays in the lowest.
    hash |= byte << (8 * (kHashRows - 1 - row));
  }
  return hash;
}

std::string DifferenceHashText(uint64_t hash) {
  constexpr char kDigits[] = "0123456789abcdef";
  std::string text(16, '0');
  // Filled from the last digit, four bits at a time: 0x1f gives "000000000000001f".
  for (int i = 15; i >= 0; --i, hash >>= 4) text[static_cast<size_t>(i)] = kDigits[hash & 0xF];
  return text;
}

}  // namespace tesvarov::hashing
