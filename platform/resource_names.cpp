/*
 * Collects a module's resource names of one type into a vector through the module's callback
 * enumeration.
 */
#include "platform/resource_names.h"

namespace tesvarov::platform {
namespace {

// Always true, so no name stops the collection and duplicates are kept.
bool CollectName(const ResourceName& name, void* context) {
  static_cast<std::vector<ResourceName>*>(context)->push_back(name);
  return true;
}

}  // namespace

Result<std::vector<ResourceName>> ListResourceNames(Module& module, ResourceType type) {
  std::vector<ResourceName> names;
  if (const Status enumerated = module.EnumerateNames(type, CollectName, &names); !enumerated) {
    return enumerated.failure();
  }
  return names;
}

}  // namespace tesvarov::platform
