#include "platform/modulefile/module_file.h"

namespace tesvarov::platform::modulefile {

ModuleHandle OpenModuleFile(const char* /*path*/) { return nullptr; }

ModuleHandle OpenNeModuleFile(const char* /*path*/) { return nullptr; }

}  // namespace tesvarov::platform::modulefile
