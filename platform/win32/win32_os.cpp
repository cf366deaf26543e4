#include <windows.h>

#include <cstring>

#include "platform/modulefile/module_file.h"
#include "platform/os_calls.h"
#include "platform/win32/win32_clipboard.h"
#include "platform/win32/win32_module.h"

namespace tesvarov::platform::os {

ModuleHandle OpenModuleAsData(const char* path) {
  ModuleHandle module = win32::OpenLoaderModule(path);
  if (module) return module;
  // The loader cannot open 16-bit NE modules as data; our own reader can.
  return modulefile::OpenNeModuleFile(path);
}

Clipboard& SystemClipboard() {
  static win32::Win32Clipboard clipboard;
  return clipboard;
}

std::string LowerCaseKind(const char* path) {
  const size_t length = std::strlen(path);
  std::string kind(path + (length > 3 ? length - 3 : 0));
  // Multibyte-aware in the ANSI code page: single-byte letters by its case
  // table, double-byte characters by the system's lower-case mapping.
  if (!kind.empty()) CharLowerBuffA(kind.data(), static_cast<DWORD>(kind.size()));
  return kind;
}

}  // namespace tesvarov::platform::os
