// Modules opened as data through the Windows loader.
#pragma once

#include "platform/platform.h"

namespace tesvarov::platform::win32 {

// LoadLibraryExA with LOAD_LIBRARY_AS_DATAFILE. kBadSignature when the
// loader does not take the file for a module, else its failure to open it.
Result<ModuleHandle> OpenLoaderModule(const char* path);

}  // namespace tesvarov::platform::win32
