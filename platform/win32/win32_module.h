// Modules opened as data through the Windows loader.
#pragma once

#include "platform/platform.h"
#include "platform/text_encoding.h"

namespace tesvarov::platform::win32 {

// LoadLibraryEx with LOAD_LIBRARY_AS_DATAFILE, the path and the resource
// names in `encoding`. kBadSignature when the loader does not take the file
// for a module, else its failure to open it.
Result<ModuleHandle> OpenLoaderModule(TextEncoding encoding, const char* path);

}  // namespace tesvarov::platform::win32
