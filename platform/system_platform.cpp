#include "formats/modules/module_file.h"
#include "platform/os_platform.h"

namespace tesvarov::platform {
namespace {

// The Windows program's loader opens every PE module it reads; our NE
// reader covers the 16-bit modules it refuses, without the PE reader's
// weight in the program.
Result<ModuleHandle> ReadNeModule(FileHandle file, TextEncoding /*names*/) {
  return modulefile::OpenNeModuleFile(std::move(file));
}

}  // namespace

Platform& SystemPlatform() {
  static OsPlatform platform(TextEncoding::kCodePage, ReadNeModule);
  return platform;
}

}  // namespace tesvarov::platform
