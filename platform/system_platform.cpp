#include "formats/modules/module_file.h"
#include "platform/os_platform.h"

namespace tesvarov::platform {
namespace {

// The platforms in the code page: the Windows program's and the C
// library's. The loader opens every PE module they read; our NE reader
// covers the 16-bit modules it refuses, without the PE reader's weight in
// the program.
Result<ModuleHandle> ReadNeModule(FileHandle file, TextEncoding /*names*/) {
  return modulefile::OpenNeModuleFile(std::move(file));
}

}  // namespace

Platform& SystemPlatform() {
  static OsPlatform platform(TextEncoding::kCodePage, kProgramSharing, ReadNeModule);
  return platform;
}

Platform& LibrarySystemPlatform() {
  static OsPlatform platform(TextEncoding::kCodePage, kReadersSharing, ReadNeModule);
  return platform;
}

}  // namespace tesvarov::platform
