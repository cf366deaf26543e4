// What a tesvarov_source holds: the source it reads (a path on the system's
// platform, bytes in memory, or a descriptor), the icon source opened from
// it, the names of its groups, and each group's images once a call has
// needed them.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "iconengine/icon_image_set.h"
#include "iconengine/icon_source.h"
#include "iconengine/version_info.h"
#include "platform/resource_name.h"
#include "platform/result.h"
#include "platform/source.h"
#include "resolving/resolution.h"
#include "tesvarov/tesvarov.h"

namespace tesvarov::capi {

// One icon group: read at the first call that needs its images, then kept as
// it came out (its images or its failure) until the source is closed.
struct GroupSlot {
  bool read = false;
  iconengine::IconImageSetPtr set;
  platform::Failure failure;
};

// A module's version resource: read at the first call that asks for it,
// then kept; none for an icon file or a module without one.
struct VersionSlot {
  bool read = false;
  std::optional<iconengine::VersionInfo> version;
  std::optional<platform::Failure> failure;
};

}  // namespace tesvarov::capi

// The opaque handle of the header.
struct tesvarov_source {
  // Declared first, so that what was opened from it is released before it.
  std::unique_ptr<tesvarov::platform::Source> input;
  tesvarov::iconengine::IconSource opened;  // a module stays open until the source is closed
  tesvarov_kind kind = TESVAROV_KIND_ICON_FILE;
  std::vector<tesvarov::platform::ResourceName> names;  // a module's groups, in the loader's order
  std::unique_ptr<tesvarov::capi::GroupSlot[]> groups;
  size_t groupCount = 0;
  // Calls on one source from many threads take turns reading the module and
  // filling the slots; a group once read is only read from.
  std::mutex mutex;
  tesvarov::capi::VersionSlot version;
  // What a path resolved to (a shortcut, a location), or the file itself.
  tesvarov::resolving::Resolution resolution;
};

namespace tesvarov::capi {

// Opens `input` by its content, lists its groups and, on success, hands the
// new source to `*source` (null on failure).
tesvarov_status OpenSource(std::unique_ptr<platform::Source> input, tesvarov_source** source,
                           tesvarov_failure* failure);

// The images of a group below groupCount, read now when no call has read
// them yet. The set stays as it is until the source is closed.
platform::Result<const iconengine::IconImageSet*> GroupImages(tesvarov_source& source,
                                                              size_t group);

// The images of a group: null, with `*status` reported through `failure`,
// for a null source, a group beyond the count (TESVAROV_INVALID_ARGUMENT)
// or a group that cannot be read.
const iconengine::IconImageSet* FindGroup(tesvarov_source* source, size_t group,
                                          tesvarov_failure* failure, tesvarov_status* status);

// The source's version resource, read now when no call has read it yet:
// none for an icon file or a module without one; the read's failure for one
// that cannot be read, alike at every call.
platform::Result<const std::optional<iconengine::VersionInfo>*> SourceVersion(
    tesvarov_source& source);

// The same for one image of the group.
const iconengine::IconImage* FindImage(tesvarov_source* source, size_t group, size_t image,
                                       tesvarov_failure* failure, tesvarov_status* status);

}  // namespace tesvarov::capi
