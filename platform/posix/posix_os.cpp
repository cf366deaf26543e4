#include <cerrno>

#include "platform/modulefile/module_file.h"
#include "platform/os_calls.h"
#include "platform/posix/last_error.h"
#include "platform/posix/posix_clipboard.h"

namespace tesvarov::platform::os {

ModuleHandle OpenModuleAsData(const char* path) {
  ModuleHandle module = modulefile::OpenModuleFile(path);
  if (!module) posix::RememberError(errno != 0 ? errno : ENOEXEC);
  return module;
}

Clipboard& SystemClipboard() {
  static posix::X11Clipboard clipboard;
  return clipboard;
}

std::string LowerCaseKind(const char* path) { return AsciiLowerCaseKind(path); }

}  // namespace tesvarov::platform::os
