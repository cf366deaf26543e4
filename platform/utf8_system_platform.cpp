/*
 * Gives the one UTF-8 platform, made on first use, sharing files with other readers and reading
 * modules with modulefile::OpenModuleFile.
 */
#include "formats/modules/module_file.h"
#include "platform/os_platform.h"

namespace tesvarov::platform {

Platform& Utf8SystemPlatform() {
  static OsPlatform platform(TextEncoding::kUtf8, kReadersSharing, modulefile::OpenModuleFile);
  return platform;
}

}  // namespace tesvarov::platform
