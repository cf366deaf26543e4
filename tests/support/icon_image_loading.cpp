/*
 * Fills engine icon images from test bytes as a reader does: allocate, copy, record the count,
 * then derive the fields with SetupIconImage. Failures go to gtest through ADD_FAILURE, so the
 * test goes on and sees the failure at its end.
 */
#include "tests/support/icon_image_loading.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tesvarov::testing {

void LoadIconImage(iconengine::IconImage* image, const Bytes& bytes) {
  const auto count = static_cast<uint32_t>(bytes.size());
  // Returns early, so SetupIconImage never runs on an image whose bytes were not stored.
  if (!image->bits.Allocate(count)) {
    ADD_FAILURE() << "no memory for " << count << " image bytes";
    return;
  }
  // The copy is skipped for empty input, where data() may be null.
  if (count > 0) std::memcpy(image->bits.data(), bytes.data(), count);
  image->byteCount = count;
  iconengine::SetupIconImage(*image);
}

iconengine::IconImageSetPtr IconImageSetOf(const std::vector<Bytes>& images) {
  platform::Result<iconengine::IconImageSetPtr> made =
      iconengine::NewIconImageSet(static_cast<uint32_t>(images.size()));
  if (!made) {
    ADD_FAILURE() << "no memory for a set of " << images.size() << " images";
    return nullptr;
  }
  iconengine::IconImageSetPtr set = std::move(*made);
  for (size_t i = 0; i < images.size(); ++i) LoadIconImage(&set->images[i], images[i]);
  return set;
}

}  // namespace tesvarov::testing
