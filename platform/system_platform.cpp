#include "formats/modules/module_file.h"
#include "platform/os_platform.h"

namespace tesvarov::platform {
namespace {

// The program's platform, in the code page. The loader opens every PE
// module it reads; our NE reader covers the 16-bit modules it refuses,
// without the PE reader's weight in the program.
Result<ModuleHandle> ReadNeModule(FileHandle file, TextEncoding /*names*/) {
  return modulefile::OpenNeModuleFile(std::move(file));
}

}  // namespace

Platform& SystemPlatform() {
  static OsPlatform platform(TextEncoding::kCodePage, kProgramSharing, ReadNeModule);
  return platform;
}

// The library's callers spell paths and take names in UTF-8 on every
// system, as the command's do, and read what others read: the command's
// platform serves them unchanged.
Platform& LibrarySystemPlatform() { return Utf8SystemPlatform(); }

}  // namespace tesvarov::platform
