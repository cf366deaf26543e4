#include "tests/support/icon_image_loading.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tesvarov::testing {

void LoadIconImage(iconengine::IconImage* image, const Bytes& bytes) {
  const auto count = static_cast<uint32_t>(bytes.size());
  if (!image->bits.Allocate(count)) {
    ADD_FAILURE() << "no memory for " << count << " image bytes";
    return;
  }
  if (count > 0) std::memcpy(image->bits.data(), bytes.data(), count);
  image->byteCount = count;
  EXPECT_EQ(iconengine::SetupIconImage(image), 1);
}

iconengine::IconImageSetPtr IconImageSetOf(const std::vector<Bytes>& images) {
  iconengine::IconImageSetPtr set =
      iconengine::NewIconImageSet(static_cast<uint32_t>(images.size()));
  for (size_t i = 0; i < images.size(); ++i) LoadIconImage(&set->images[i], images[i]);
  return set;
}

}  // namespace tesvarov::testing
