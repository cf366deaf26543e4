#include "imaging/png_codec.h"

#include "imaging/png_library.h"

namespace tesvarov::imaging {

const char* PngCodecName() { return "libspng (package libspng0)"; }

std::string PngCodecProblem() {
  std::string why;
  if (Png(&why) != nullptr) return "";
  return why.empty() ? "it does not load" : why;
}

}  // namespace tesvarov::imaging
