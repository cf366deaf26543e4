// Counts the icon groups of a module and chooses one by its 1-based ordinal
// in the loader's enumeration order (text names first, then identifiers).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/platform.h"

namespace tesvarov::iconengine {

// The enumeration state of one extraction, passed through the enumeration's
// context, so that no state outlives the command.
struct ExtractionState {
  int32_t wantedGroup = 0;
  int32_t groupCount = 0;
  // The name whose ordinal equals wantedGroup, or none; a text name is our
  // own copy, since the enumeration's text lives only during the callback.
  std::optional<platform::ResourceName> chosenGroupName;
};

// Called once per icon group name with an ExtractionState as context: adds 1
// to groupCount and keeps the name when groupCount reaches wantedGroup.
// Always answers true, so that every group is counted.
bool CountIconGroupsProc(const platform::ResourceName& name, void* context);

// Resets the state (no name, count 0, wantedGroup as given) and enumerates
// the module's RT_GROUP_ICON names. kNoIconGroups for a module without any;
// a directory that cannot be read gives the reader's own failure and leaves
// groupCount 0.
platform::Status CountIconGroups(platform::Module& module, int32_t wantedGroup,
                                 ExtractionState* state);

// Every icon group name of the module in the loader's order; failing as
// CountIconGroups does, so that no caller takes an empty list for a module.
platform::Result<std::vector<platform::ResourceName>> ListIconGroupNames(platform::Module& module);

}  // namespace tesvarov::iconengine
