// Builds without libspng (Windows): decoding and encoding answer
// kNoPngLibrary, and DIB images are drawn as everywhere else.
#include "imaging/png_library.h"

namespace tesvarov::imaging {

const PngLibrary* Png(std::string* problem) {
  if (problem != nullptr) *problem = "this build has no PNG library";
  return nullptr;
}

bool PngLibraryInThisBuild() { return false; }

}  // namespace tesvarov::imaging
