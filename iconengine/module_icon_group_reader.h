// Reads every image of one RT_GROUP_ICON resource of a module opened as
// data into a new image set.
//
// The group's data: a 6-byte header (reserved, type, image count at 4),
// then one 14-byte entry per image whose last field (offset 12, 16 bits) is
// the identifier of the image's RT_ICON resource. An image's bytes are that
// resource, its length the resource's own size; from an NE module, whose
// lengths are whole alignment units, the entry's byte count where that is
// smaller and holds the whole image.
#pragma once

#include "formats/icon_group_directory.h"
#include "iconengine/icon_image_set.h"
#include "platform/platform.h"
#include "platform/source.h"

namespace tesvarov::iconengine {

// The most image bytes one group may bring. Each entry gets its own copy of
// its RT_ICON, so a small module whose group names one large icon thousands
// of times would otherwise ask for gigabytes; real icons stay far below.
inline constexpr uint64_t kLargestGroupBytes = 64ULL << 20;

// Opens the source as a module, reads the group and releases the module.
// kNoSuchGroup without a group name; nothing allocated survives a failed call.
platform::Result<IconImageSetPtr> ReadModuleIconGroup(const platform::Source& source,
                                                      const platform::ResourceName* groupName);

// The same from a module the caller holds open; `moduleName` only names the
// set's source. The module stays open.
platform::Result<IconImageSetPtr> ReadModuleIconGroup(platform::Module& module,
                                                      const char* moduleName,
                                                      const platform::ResourceName& groupName);

}  // namespace tesvarov::iconengine
