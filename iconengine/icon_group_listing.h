// Every icon of a source with its name and images: for listings, batches and
// thumbnails. An icon file is one group; a module's groups come in the order
// the extraction counts them (the loader's enumeration order).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "iconengine/icon_source.h"
#include "iconengine/version_info.h"
#include "platform/resource_name.h"
#include "platform/source.h"

namespace tesvarov::iconengine {

struct ListedGroup {
  bool fromIconFile = false;                 // an icon file's one group has no name
  platform::ResourceName name;               // a module's group name
  IconImageSetPtr set;                       // null when the group cannot be read
  std::optional<platform::Failure> failure;  // why it cannot
};

struct IconGroupListing {
  SourceKind kind = SourceKind::kOther;
  // None when the source was opened and holds icons; the groups are then in
  // order, each read or not. Else why, as the failed open or read made it.
  std::optional<platform::Failure> failure;
  std::vector<ListedGroup> groups;
  // A module's version resource, when asked for: none when the module has
  // none (or the source is an icon file), and why when it cannot be read.
  std::optional<VersionInfo> version;
  std::optional<platform::Failure> versionFailure;
};

struct ListingOptions {
  KindRule kindRule = KindRule::kByContent;
  // The most groups to read, from the first; 0 reads them all.
  uint32_t groupLimit = 0;
  // Also read a module's version resource.
  bool readVersion = false;
};

// Opens the source once and reads its groups.
IconGroupListing ListIconGroups(const platform::Source& source, const ListingOptions& options = {});

// "#101" for an identifier, the text of a text name, "-" for an icon file.
std::string GroupLabel(const ListedGroup& group);

}  // namespace tesvarov::iconengine
