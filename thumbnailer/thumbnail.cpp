#include "thumbnailer/thumbnail.h"

#include <algorithm>

#include "iconengine/icon_group_listing.h"
#include "imaging/imaging.h"

namespace tesvarov::thumbnailer {

platform::Result<std::vector<uint8_t>> MakeThumbnail(const platform::Source& source, uint32_t size,
                                                     int32_t index) {
  // From 0 the groups up to the one wanted are read; below 0 the group of
  // that identifier is looked for among them all.
  const uint32_t limit = index >= 0 ? static_cast<uint32_t>(index) + 1 : 0;
  const iconengine::IconGroupListing listing = iconengine::ListIconGroups(
      source, iconengine::ListingOptions{.kindRule = iconengine::KindRule::kByContent,
                                         .groupLimit = limit});
  if (listing.failure) return *listing.failure;
  if (listing.groups.empty()) return platform::FailureOf(platform::FailureKind::kNoIconGroups);
  auto chosen = listing.groups.end();
  if (index >= 0) {
    if (static_cast<size_t>(index) < listing.groups.size()) chosen = listing.groups.begin() + index;
  } else {
    chosen = std::find_if(listing.groups.begin(), listing.groups.end(), [index](const auto& group) {
      return !group.fromIconFile && group.name.isInteger &&
             int64_t{group.name.id} == -int64_t{index};
    });
  }
  if (chosen == listing.groups.end()) {
    return platform::FailureOf(platform::FailureKind::kNoSuchGroup);
  }
  if (!chosen->set) return *chosen->failure;
  // The chosen image first; when it cannot be drawn, the next best.
  return imaging::BestImagePng(*chosen->set, size);
}

}  // namespace tesvarov::thumbnailer
