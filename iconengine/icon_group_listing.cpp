/*
 * Lists every icon group of a source: opens it once, and for a module reads its version resource
 * when asked, lists the group names, cuts them to the limit and reads each group. A failure to
 * read one group is kept on that group and does not stop the others. A failure to open the source
 * or list the names leaves the listing without groups.
 */
#include "iconengine/icon_group_listing.h"

#include "iconengine/icon_group_enumeration.h"
#include "iconengine/module_icon_group_reader.h"

namespace tesvarov::iconengine {

IconGroupListing ListIconGroups(const platform::Source& input, const ListingOptions& options) {
  IconGroupListing listing;
  IconSource source = OpenIconSource(input, options.kindRule);
  listing.kind = source.kind;
  listing.failure = source.failure;
  // An icon file that could not be read returns here too, with no group.
  if (source.failure) return listing;

  if (source.kind == SourceKind::kIconFile) {
    ListedGroup group;
    group.fromIconFile = true;
    group.set = std::move(source.iconFile);
    listing.groups.push_back(std::move(group));
    return listing;
  }

  // A version resource that cannot be read is recorded apart and does not stop the listing.
  if (options.readVersion) {
    platform::Result<std::optional<VersionInfo>> version = ReadVersionInfo(*source.module);
    if (version) {
      listing.version = std::move(*version);
    } else {
      listing.versionFailure = version.failure();
    }
  }

  platform::Result<std::vector<platform::ResourceName>> names = ListIconGroupNames(*source.module);
  if (!names) {
    listing.failure = names.failure();
    return listing;
  }
  // Example: a limit of 3 on 10 names reads only the first 3; 0 reads all 10.
  if (options.groupLimit != 0 && names->size() > options.groupLimit) {
    names->resize(options.groupLimit);
  }
  listing.groups.reserve(names->size());
  for (platform::ResourceName& name : *names) {
    ListedGroup group;
    platform::Result<IconImageSetPtr> read =
        ReadModuleIconGroup(*source.module, input.name().c_str(), name);
    if (read) {
      group.set = std::move(*read);
    } else {
      group.failure = read.failure();
    }
    // Moved only after the read, which needs the name first.
    group.name = std::move(name);
    listing.groups.push_back(std::move(group));
  }
  return listing;
}

std::string GroupLabel(const ListedGroup& group) {
  if (group.fromIconFile) return "-";
  // Text names are shown as they are; identifiers get a "#" before their number.
  if (!group.name.isInteger) return group.name.text;
  return "#" + std::to_string(group.name.id);
}

}  // namespace tesvarov::iconengine
