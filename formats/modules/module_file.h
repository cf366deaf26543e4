// Our own reader of modules as data: the resources of PE32 and PE32+ files
// of any machine type and of 16-bit NE files, read with bounded positioned
// reads. Nothing of the module runs. Portable: Linux uses it for every
// module, Windows for the NE modules that its loader refuses and for sources
// that are not paths. Text names of PE modules come out as UTF-8, those of
// NE modules as the bytes stored.
#pragma once

#include "platform/platform.h"
#include "platform/text_encoding.h"

namespace tesvarov::platform::modulefile {

// Takes the file, open for reading, and keeps it for the module's life.
// kBadSignature when it is neither a PE nor an NE module, kTruncated when
// its headers do not fit the file, the read's failure when a read fails.
// PE text names are handed out and looked up in `names` (on Windows; on
// Linux they are UTF-8 either way).
Result<ModuleHandle> OpenModuleFile(FileHandle file, TextEncoding names = TextEncoding::kCodePage);

// The same, for 16-bit NE modules only; kBadSignature for anything else.
Result<ModuleHandle> OpenNeModuleFile(FileHandle file);

}  // namespace tesvarov::platform::modulefile
