// The system's platform in one text encoding: the os:: calls of this build.
#pragma once

#include "platform/os_calls.h"
#include "platform/platform.h"

namespace tesvarov::platform {

class OsPlatform final : public Platform {
 public:
  // `unloadable` reads the modules the Windows loader does not open.
  OsPlatform(TextEncoding encoding, os::ModuleFileReader unloadable)
      : encoding_(encoding), unloadable_(unloadable) {}

  Result<FileHandle> OpenForReading(const char* path) override {
    return os::OpenFileForReading(encoding_, path);
  }
  Result<FileHandle> OpenForSharedReading(const char* path) override {
    return os::OpenFileForSharedReading(encoding_, path);
  }
  Result<FileHandle> CreateNewForWriting(const char* path) override {
    return os::CreateNewFileForWriting(encoding_, path);
  }
  Status ReplaceFile(const char* from, const char* to) override {
    return os::MoveIntoPlace(encoding_, from, to);
  }
  Status RemoveFile(const char* path) override { return os::RemoveFile(encoding_, path); }
  Result<ModuleHandle> OpenModuleAsData(const char* path) override {
    return os::OpenModuleAsData(encoding_, path, unloadable_);
  }
  Clipboard& clipboard() override { return os::SystemClipboard(); }
  std::string LowerCaseKind(const char* path) override {
    return os::LowerCaseKind(encoding_, path);
  }

 private:
  const TextEncoding encoding_;
  const os::ModuleFileReader unloadable_;
};

}  // namespace tesvarov::platform
