#include "imaging/render_failure.h"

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
    case RenderFailure::kNoPngLibrary:
      return "libspng, which decodes PNG, cannot be loaded";
  }
  return "unknown failure";
}

}  // namespace tesvarov::imaging
