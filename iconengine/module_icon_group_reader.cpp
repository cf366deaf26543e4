#include "iconengine/module_icon_group_reader.h"

namespace tesvarov::iconengine {

IconImageSetPtr ReadModuleIconGroup(const char* /*modulePath*/,
                                    const platform::ResourceName* /*groupName*/) {
  return nullptr;
}

}  // namespace tesvarov::iconengine
