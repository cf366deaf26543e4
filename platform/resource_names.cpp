#include "platform/resource_names.h"

namespace tesvarov::platform {
namespace {

bool CollectName(const ResourceName& name, void* context) {
  static_cast<std::vector<ResourceName>*>(context)->push_back(name);
  return true;
}

}  // namespace

bool ListResourceNames(Module& module, ResourceType type, std::vector<ResourceName>* names) {
  names->clear();
  if (module.EnumerateNames(type, CollectName, names)) return true;
  names->clear();
  return false;
}

}  // namespace tesvarov::platform
