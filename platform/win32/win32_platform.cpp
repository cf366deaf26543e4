#include <windows.h>

#include <cstring>

#include "platform/modulefile/module_file.h"
#include "platform/platform.h"
#include "platform/win32/win32_clipboard.h"
#include "platform/win32/win32_file.h"
#include "platform/win32/win32_module.h"

namespace tesvarov::platform {
namespace {

class Win32Platform final : public Platform {
 public:
  FileHandle OpenForReading(const char* path) override { return win32::OpenFileForReading(path); }
  FileHandle OpenForSharedReading(const char* path) override {
    return win32::OpenFileForSharedReading(path);
  }
  FileHandle CreateNewForWriting(const char* path) override {
    return win32::CreateNewFileForWriting(path);
  }
  bool ReplaceFile(const char* from, const char* to) override {
    return win32::ReplaceFile(from, to);
  }
  bool RemoveFile(const char* path) override { return win32::RemoveFile(path); }

  ModuleHandle OpenModuleAsData(const char* path) override {
    ModuleHandle module = win32::OpenModuleAsData(path);
    if (module) return module;
    // The loader cannot open 16-bit NE modules as data; our own reader can.
    return modulefile::OpenNeModuleFile(path);
  }

  Clipboard& clipboard() override { return clipboard_; }

  std::string LowerCaseKind(const char* path) override {
    size_t length = std::strlen(path);
    std::string kind(path + (length > 3 ? length - 3 : 0));
    // Multibyte-aware in the ANSI code page: single-byte letters by its case
    // table, double-byte characters by the system's lower-case mapping.
    if (!kind.empty()) CharLowerBuffA(kind.data(), static_cast<DWORD>(kind.size()));
    return kind;
  }

  std::string LastErrorText() override { return win32::LastErrorText(); }

 private:
  win32::Win32Clipboard clipboard_;
};

}  // namespace

Platform& SystemPlatform() {
  static Win32Platform platform;
  return platform;
}

}  // namespace tesvarov::platform
