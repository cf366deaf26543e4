/*
 * Turns the imaging layer's RenderFailure reasons into words and carries them inside a platform
 * failure. CannotDraw stores the reason in the detail of a kCannotDraw failure, RenderFailureOf
 * reads it back, and DrawingFailureText prefers that reason's text over the general failure text.
 */
#include "imaging/render_failure.h"

#include "platform/failure_text.h"

namespace tesvarov::imaging {

const char* RenderFailureText(RenderFailure failure) {
  switch (failure) {
    case RenderFailure::kNone:
      return "no failure";
    case RenderFailure::kTruncated:
      return "the image holds fewer bytes than its header describes";
    case RenderFailure::kUnsupportedHeader:
      return "the image's bitmap header is not one icons use";
    case RenderFailure::kUnsupportedCompression:
      return "the image's pixels are compressed in a way icons do not use";
    case RenderFailure::kUnsupportedDepth:
      return "the image has a colour depth icons do not use";
    case RenderFailure::kBadSize:
      return "the image is empty or too large";
    case RenderFailure::kBadColorTable:
      return "the image's colour table is too large";
    case RenderFailure::kBadPng:
      return "the image's PNG data does not decode";
    case RenderFailure::kNoImage:
      return "the icon has no image";
    case RenderFailure::kNoPngCodec:
      return "the system's PNG decoder cannot be started";
  }
  // Reached for a value outside the enumerators, such as a detail that RenderFailureOf casts
  // without checking its range.
  return "unknown failure";
}

platform::Failure CannotDraw(RenderFailure reason) {
  return platform::Failure{.kind = platform::FailureKind::kCannotDraw,
                           .systemCode = 0,
                           .detail = static_cast<uint16_t>(reason)};
}

RenderFailure RenderFailureOf(const platform::Failure& failure) {
  // A detail of any other kind of failure is not a RenderFailure, so it is not read.
  if (failure.kind != platform::FailureKind::kCannotDraw) return RenderFailure::kNone;
  return static_cast<RenderFailure>(failure.detail);
}

std::string DrawingFailureText(const platform::Failure& failure) {
  const RenderFailure reason = RenderFailureOf(failure);
  // A kCannotDraw failure whose detail is 0 also reads as kNone and falls through to the platform
  // text.
  if (reason != RenderFailure::kNone) return RenderFailureText(reason);
  return platform::FailureText(failure);
}

}  // namespace tesvarov::imaging
