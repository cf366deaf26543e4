#include "platform/os_calls.h"
#include "platform/platform.h"

namespace tesvarov::platform {
namespace {

class OsPlatform final : public Platform {
 public:
  FileHandle OpenForReading(const char* path) override { return os::OpenFileForReading(path); }
  FileHandle OpenForSharedReading(const char* path) override {
    return os::OpenFileForSharedReading(path);
  }
  FileHandle CreateNewForWriting(const char* path) override {
    return os::CreateNewFileForWriting(path);
  }
  bool ReplaceFile(const char* from, const char* to) override {
    return os::MoveIntoPlace(from, to);
  }
  bool RemoveFile(const char* path) override { return os::RemoveFile(path); }
  ModuleHandle OpenModuleAsData(const char* path) override { return os::OpenModuleAsData(path); }
  Clipboard& clipboard() override { return os::SystemClipboard(); }
  std::string LowerCaseKind(const char* path) override { return os::LowerCaseKind(path); }
  std::string LastErrorText() override { return os::LastErrorText(); }
};

}  // namespace

Platform& SystemPlatform() {
  static OsPlatform platform;
  return platform;
}

}  // namespace tesvarov::platform
