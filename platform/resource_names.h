// Every name of one resource type of a module, in the loader's order.
#pragma once

#include <vector>

#include "platform/platform.h"

namespace tesvarov::platform {

// The enumeration's failure when the module has no resource of that type
// (kNoResources) or its directory cannot be read; the names are then empty.
Result<std::vector<ResourceName>> ListResourceNames(Module& module, ResourceType type);

}  // namespace tesvarov::platform
