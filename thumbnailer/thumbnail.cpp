#include "thumbnailer/thumbnail.h"

#include "iconengine/icon_group_listing.h"
#include "imaging/imaging.h"

namespace tesvarov::thumbnailer {

platform::Result<std::vector<uint8_t>> MakeThumbnail(const platform::Source& source,
                                                     uint32_t size) {
  const iconengine::IconGroupListing listing = iconengine::ListIconGroups(
      source,
      iconengine::ListingOptions{.kindRule = iconengine::KindRule::kByContent, .groupLimit = 1});
  if (listing.failure) return *listing.failure;
  if (listing.groups.empty()) return platform::FailureOf(platform::FailureKind::kNoIconGroups);
  const iconengine::ListedGroup& group = listing.groups.front();
  if (!group.set) return *group.failure;
  // The chosen image first; when it cannot be drawn, the next best.
  return imaging::BestImagePng(*group.set, size);
}

}  // namespace tesvarov::thumbnailer
