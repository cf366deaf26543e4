/*
 * Shrinks an RGBA image to fit a square box with a separable Lanczos filter. ComputeFilter builds,
 * for one axis, each result pixel's span of source pixels and its normalised weights. ScaleToFit
 * applies that filter across each row into a float buffer of premultiplied values, then down each
 * column of that buffer, and converts the result back to straight 8-bit alpha.
 */
#include "imaging/scaling.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tesvarov::imaging {
namespace {

constexpr double kLobes = 3.0;

double Sinc(double x) {
  // At x = 0, sin(πx)/(πx) is 0/0, and its limit there is 1.
  if (x == 0.0) return 1.0;
  const double px = std::numbers::pi * x;
  return std::sin(px) / px;
}

// The kernel is zero at |x| ≥ 3, so only taps within kLobes units contribute.
double Lanczos(double x) { return std::abs(x) < kLobes ? Sinc(x) * Sinc(x / kLobes) : 0.0; }

// The source pixels each result pixel is made from, with their weights
// (summing to 1 for each), all in two arrays: result pixel i takes
// spans[i].count source pixels from spans[i].first, weighted by
// weights[spans[i].at ...].
struct TapSpan {
  uint32_t first = 0;
  uint32_t count = 0;
  size_t at = 0;
};
struct Filter {
  OwnedArray<TapSpan> spans;
  OwnedArray<float> weights;
};

platform::Failure NoMemory() { return platform::FailureOf(platform::FailureKind::kOutOfMemory); }

platform::Result<Filter> ComputeFilter(uint32_t sourceLength, uint32_t resultLength) {
  // scale is source pixels per result pixel. When shrinking, stretch widens the kernel so each
  // result pixel covers all the source pixels under it; when enlarging, the kernel keeps its
  // width. For 48 → 32: scale 1.5, support 4.5.
  const double scale = static_cast<double>(sourceLength) / resultLength;
  const double stretch = std::max(scale, 1.0);
  const double support = kLobes * stretch;
  // For 48 → 32, result pixel 0 centres at 0.75 in source coordinates.
  auto center = [&](uint32_t i) { return (i + 0.5) * scale; };
  Filter filter;
  if (!filter.spans.Allocate(resultLength)) return NoMemory();
  // The spans first, so that the weights take one allocation.
  size_t total = 0;
  for (uint32_t i = 0; i < resultLength; ++i) {
    // Taps run from low up to, but not including, high, clamped to the source. For pixel 0 at 48 →
    // 32, floor(−3.25) = −4 clamps to 0 and floor(5.75) = 5, which gives 5 taps.
    const double low = std::max(std::floor(center(i) - support + 0.5), 0.0);
    const double high =
        std::min(std::floor(center(i) + support + 0.5), static_cast<double>(sourceLength));
    TapSpan& span = filter.spans[i];
    span.first = static_cast<uint32_t>(low);
    span.count = static_cast<uint32_t>(std::max(high, low)) - span.first;
    span.at = total;
    total += span.count;
  }
  if (!filter.weights.Allocate(total)) return NoMemory();
  for (uint32_t i = 0; i < resultLength; ++i) {
    const TapSpan& span = filter.spans[i];
    float* weights = filter.weights.data() + span.at;
    double sum = 0.0;
    for (uint32_t k = 0; k < span.count; ++k) {
      // This is the distance from tap k's centre to the result pixel's centre, in stretched units.
      // For 48 → 32, pixel 0, k 0: (0 − 0.75 + 0.5) / 1.5 ≈ −0.17.
      const double weight = Lanczos((span.first + k - center(i) + 0.5) / stretch);
      weights[k] = static_cast<float>(weight);
      sum += weight;
    }
    // Normalising makes the weights sum to 1, so a flat area keeps its value. A zero sum is left
    // as it is rather than divided by.
    if (sum != 0.0) {
      for (uint32_t k = 0; k < span.count; ++k) {
        weights[k] = static_cast<float>(static_cast<double>(weights[k]) / sum);
      }
    }
  }
  return filter;
}

uint8_t ToByte(float value) {
  return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0F, 255.0F)));
}

}  // namespace

FittedSize FitInside(uint32_t width, uint32_t height, uint32_t box) {
  if (width <= box && height <= box) return {width, height};
  auto scaled = [&](uint32_t side, uint32_t longer) {
    const double exact = static_cast<double>(side) * box / longer;
    return std::max<uint32_t>(1, static_cast<uint32_t>(std::lround(exact)));
  };
  // The longer side becomes box and the other is rounded, at least 1. For example, 64 × 32 in box
  // 48 gives 48 × 24, and 1000 × 1 in box 16 gives 16 × 1.
  if (width >= height) return {box, scaled(height, width)};
  return {scaled(width, height), box};
}

platform::Result<RgbaImage> ScaleToFit(const RgbaImage& image, uint32_t box) {
  // An empty image or a box of 0 gives an empty image, not a failure, and keeps ComputeFilter from
  // dividing by a zero length.
  if (box == 0 || image.width == 0 || image.height == 0) return RgbaImage{};
  const FittedSize fitted = FitInside(image.width, image.height, box);
  // Equal sizes mean the image already fits, so its pixels are copied rather than filtered.
  if (fitted.width == image.width && fitted.height == image.height) return CopyOf(image);

  // Rows: premultiplied floats, fitted.width wide, image.height tall.
  const platform::Result<Filter> across = ComputeFilter(image.width, fitted.width);
  if (!across) return across.failure();
  OwnedArray<float> rows;
  OwnedArray<float> premultiplied;
  if (!rows.Allocate(size_t{fitted.width} * image.height * 4) ||
      !premultiplied.Allocate(size_t{image.width} * 4)) {
    return NoMemory();
  }
  for (uint32_t y = 0; y < image.height; ++y) {
    for (uint32_t x = 0; x < image.width; ++x) {
      const uint8_t* pixel = image.Pixel(x, y);
      // Colour is multiplied by alpha before filtering, so a fully transparent pixel adds nothing
      // to its neighbours' colour, whatever colour it stores.
      const float alpha = static_cast<float>(pixel[3]) / 255.0F;
      float* out = premultiplied.data() + size_t{x} * 4;
      out[0] = static_cast<float>(pixel[0]) * alpha;
      out[1] = static_cast<float>(pixel[1]) * alpha;
      out[2] = static_cast<float>(pixel[2]) * alpha;
      // Alpha stays on the 0–255 scale, and each premultiplied colour is at most that alpha.
      out[3] = static_cast<float>(pixel[3]);
    }
    for (uint32_t x = 0; x < fitted.width; ++x) {
      float sum[4] = {0, 0, 0, 0};
      const TapSpan& span = across->spans[x];
      const float* weights = across->weights.data() + span.at;
      const float* in = premultiplied.data() + size_t{span.first} * 4;
      for (size_t k = 0; k < span.count; ++k) {
        for (size_t c = 0; c < 4; ++c) sum[c] += in[k * 4 + c] * weights[k];
      }
      // Each row result is kept within what a pixel can hold, as if the
      // rows were a picture of their own: Lanczos overshoots at hard edges
      // (a noisy AND mask above all), and the columns would amplify it.
      float* out = rows.data() + (size_t{y} * fitted.width + x) * 4;
      for (size_t c = 0; c < 4; ++c) out[c] = std::clamp(sum[c], 0.0F, 255.0F);
    }
  }

  // Columns, then back to straight alpha.
  const platform::Result<Filter> down = ComputeFilter(image.height, fitted.height);
  if (!down) return down.failure();
  platform::Result<RgbaImage> result = NewRgbaImage(fitted.width, fitted.height);
  if (!result) return result.failure();
  OwnedArray<float> line;
  if (!line.Allocate(size_t{fitted.width} * 4)) return NoMemory();
  for (uint32_t y = 0; y < fitted.height; ++y) {
    const TapSpan& span = down->spans[y];
    const float* weights = down->weights.data() + span.at;
    std::fill(line.begin(), line.end(), 0.0F);
    for (size_t k = 0; k < span.count; ++k) {
      const float* in = rows.data() + (span.first + k) * fitted.width * 4;
      const float weight = weights[k];
      for (size_t i = 0; i < line.size(); ++i) line[i] += in[i] * weight;
    }
    for (uint32_t x = 0; x < fitted.width; ++x) {
      const float* sum = line.data() + size_t{x} * 4;
      uint8_t* pixel = result->Pixel(x, y);
      const uint8_t alpha = ToByte(sum[3]);
      pixel[3] = alpha;
      for (size_t c = 0; c < 3; ++c) {
        // A fully transparent pixel gets colour 0, since there is no alpha to divide by.
        if (alpha == 0) {
          pixel[c] = 0;
        } else {
          // Clamping to alpha keeps filter overshoot from producing more than 255 after the
          // division. For example, colour 60 at alpha 120 gives 127.5, which rounds to 128.
          const float color = std::clamp(sum[c], 0.0F, static_cast<float>(alpha));
          pixel[c] = ToByte(color * 255.0F / static_cast<float>(alpha));
        }
      }
    }
  }
  return result;
}

}  // namespace tesvarov::imaging
