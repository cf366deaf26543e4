#include "platform/os_calls.h"
#include "platform/platform.h"

namespace tesvarov::platform {
namespace {

class OsPlatform final : public Platform {
 public:
  Result<FileHandle> OpenForReading(const char* path) override {
    return os::OpenFileForReading(path);
  }
  Result<FileHandle> OpenForSharedReading(const char* path) override {
    return os::OpenFileForSharedReading(path);
  }
  Result<FileHandle> CreateNewForWriting(const char* path) override {
    return os::CreateNewFileForWriting(path);
  }
  Status ReplaceFile(const char* from, const char* to) override {
    return os::MoveIntoPlace(from, to);
  }
  Status RemoveFile(const char* path) override { return os::RemoveFile(path); }
  Result<ModuleHandle> OpenModuleAsData(const char* path) override {
    return os::OpenModuleAsData(path);
  }
  Clipboard& clipboard() override { return os::SystemClipboard(); }
  std::string LowerCaseKind(const char* path) override { return os::LowerCaseKind(path); }
};

}  // namespace

Platform& SystemPlatform() {
  static OsPlatform platform;
  return platform;
}

}  // namespace tesvarov::platform
