// An engine source that includes its own layer and the layers below it:
// built as the engine is built, it finds them all.
#include "formats/byte_view.h"
#include "iconengine/icon_image_set.h"
#include "platform/source.h"

namespace tesvarov::iconengine {

uint64_t HeldBytesOfFirstImage(const IconImageSet& set, const platform::Source& source) {
  if (set.imageCount == 0 || source.name().empty()) return 0;
  const formats::ByteView bytes = set.images[0].View();
  return bytes.size();
}

}  // namespace tesvarov::iconengine
