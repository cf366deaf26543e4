// The system's platform in one text encoding: the os:: calls of this build.
#pragma once

#include "platform/os_calls.h"
#include "platform/platform.h"

namespace tesvarov::platform {

// What a platform's two opens for reading let in beside them on Windows.
struct ReadSharing {
  os::ShareMode forReading;        // Platform::OpenForReading
  os::ShareMode forSharedReading;  // Platform::OpenForSharedReading
};

// The Windows program's, as it has always opened files: an icon file held
// alone (share mode 0), a module shared with other readers as the loader
// shares it.
inline constexpr ReadSharing kProgramSharing{os::ShareMode::kNone, os::ShareMode::kReaders};
// The command's and the library's: every read lets in other readers, and
// the file renamed or removed meanwhile, so that no reader of ours stops
// another.
inline constexpr ReadSharing kReadersSharing{os::ShareMode::kReadersAndReplacement,
                                             os::ShareMode::kReadersAndReplacement};

class OsPlatform final : public Platform {
 public:
  // `unloadable` reads the modules the Windows loader does not open.
  OsPlatform(TextEncoding encoding, ReadSharing sharing, os::ModuleFileReader unloadable)
      : encoding_(encoding), sharing_(sharing), unloadable_(unloadable) {}

  Result<FileHandle> OpenForReading(const char* path) override {
    return os::OpenFileForReading(encoding_, sharing_.forReading, path);
  }
  Result<FileHandle> OpenForSharedReading(const char* path) override {
    return os::OpenFileForReading(encoding_, sharing_.forSharedReading, path);
  }
  Result<FileHandle> CreateNewForWriting(const char* path) override {
    return os::CreateNewFileForWriting(encoding_, path);
  }
  Status ReplaceFile(const char* from, const char* to) override {
    return os::MoveIntoPlace(encoding_, from, to);
  }
  Status RemoveFile(const char* path) override { return os::RemoveFile(encoding_, path); }
  Result<ModuleHandle> OpenModuleAsData(const char* path) override {
    return os::OpenModuleAsData(encoding_, sharing_.forSharedReading, path, unloadable_);
  }
  Clipboard& clipboard() override { return os::SystemClipboard(); }
  std::string LowerCaseKind(const char* path) override {
    return os::LowerCaseKind(encoding_, path);
  }

 private:
  const TextEncoding encoding_;
  const ReadSharing sharing_;
  const os::ModuleFileReader unloadable_;
};

}  // namespace tesvarov::platform
