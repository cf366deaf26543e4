// Our own reader of modules as data: the resources of PE32 and PE32+ files
// of any machine type and of 16-bit NE files, read with bounded positioned
// reads. Nothing of the module runs. Portable: Linux uses it for every
// module, Windows for the NE modules that its loader refuses. Text names of
// PE modules come out as UTF-8, those of NE modules as the bytes stored.
#pragma once

#include "platform/platform.h"

namespace tesvarov::platform::modulefile {

// Null when the file cannot be opened or is neither a PE nor an NE module.
ModuleHandle OpenModuleFile(const char* path);

// The same, for 16-bit NE modules only; null for anything else.
ModuleHandle OpenNeModuleFile(const char* path);

}  // namespace tesvarov::platform::modulefile
