// A source's icon groups for --list and --all: an .ico file is one group, a
// module has its RT_GROUP_ICON names in the order the extraction counts them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "iconengine/extract_file_icon.h"
#include "iconengine/icon_image_set.h"
#include "platform/resource_name.h"

namespace tesvarov::cli {

struct IconSource {
  std::string path;
  bool isModule = false;
  iconengine::IconImageSetPtr iconFileSet;         // the one group of an .ico file
  std::vector<platform::ResourceName> groupNames;  // a module's groups

  int32_t GroupCount() const;
  // "#101" or the text of a module's group; "-" for an .ico file.
  std::string GroupLabel(int32_t index) const;
  // The set of group `index` (from 0), or null when it cannot be read. For
  // an .ico file the set that was read on opening is handed over.
  iconengine::IconImageSetPtr ReadGroup(int32_t index);
};

// Opens the source as the extraction would, by its kind; false with the
// failure (and the system's reason where there is one) otherwise.
bool OpenIconSource(const std::string& path, IconSource* source,
                    iconengine::ExtractionFailure* failure, std::string* reason);

}  // namespace tesvarov::cli
