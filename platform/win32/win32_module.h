// Modules opened as data through the Windows loader.
#pragma once

#include "platform/platform.h"

namespace tesvarov::platform::win32 {

// LoadLibraryExA with LOAD_LIBRARY_AS_DATAFILE; null when it fails.
ModuleHandle OpenLoaderModule(const char* path);

}  // namespace tesvarov::platform::win32
