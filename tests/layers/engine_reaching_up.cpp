// An engine source that reaches up into imaging/: built as the engine is
// built, it must not find the header.
#include "iconengine/icon_image_set.h"
#include "imaging/rgba_image.h"

namespace tesvarov::iconengine {

imaging::RgbaImage BlankImageOfTheSameSize(const IconImage& image) {
  return imaging::NewRgbaImage(static_cast<uint32_t>(image.width),
                               static_cast<uint32_t>(image.height));
}

}  // namespace tesvarov::iconengine
