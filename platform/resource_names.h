// Every name of one resource type of a module, in the loader's order.
#pragma once

#include <vector>

#include "platform/platform.h"

namespace tesvarov::platform {

// False when the module has no resource of that type or its directory
// cannot be read; the names are then empty.
bool ListResourceNames(Module& module, ResourceType type, std::vector<ResourceName>* names);

}  // namespace tesvarov::platform
