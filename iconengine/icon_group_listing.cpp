#include "iconengine/icon_group_listing.h"

#include "iconengine/module_icon_group_reader.h"
#include "platform/resource_names.h"

namespace tesvarov::iconengine {

IconGroupListing ListIconGroups(const char* sourcePath, const ListingOptions& options) {
  IconGroupListing listing;
  IconSource source = OpenIconSource(sourcePath, options.kindRule);
  listing.kind = source.kind;
  listing.failure = source.failure;
  listing.systemReason = source.systemReason;
  if (source.failure != ExtractionFailure::kNone) return listing;

  if (source.kind == SourceKind::kIconFile) {
    ListedGroup group;
    group.fromIconFile = true;
    group.set = std::move(source.iconFile);
    listing.groups.push_back(std::move(group));
    return listing;
  }

  std::vector<platform::ResourceName> names;
  if (!platform::ListResourceNames(*source.module, platform::ResourceType::kGroupIcon, &names) ||
      names.empty()) {
    listing.failure = ExtractionFailure::kNoIconGroups;
    return listing;
  }
  if (options.groupLimit != 0 && names.size() > options.groupLimit) {
    names.resize(options.groupLimit);
  }
  listing.groups.reserve(names.size());
  for (platform::ResourceName& name : names) {
    ListedGroup group;
    group.set = ReadModuleIconGroup(*source.module, sourcePath, name);
    group.name = std::move(name);
    listing.groups.push_back(std::move(group));
  }
  return listing;
}

std::string GroupLabel(const ListedGroup& group) {
  if (group.fromIconFile) return "-";
  if (!group.name.isInteger) return group.name.text;
  return "#" + std::to_string(group.name.id);
}

}  // namespace tesvarov::iconengine
