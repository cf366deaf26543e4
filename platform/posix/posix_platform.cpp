#include <cerrno>
#include <cstring>

#include "platform/modulefile/module_file.h"
#include "platform/platform.h"
#include "platform/posix/posix_clipboard.h"
#include "platform/posix/posix_file.h"

namespace tesvarov::platform {
namespace {

class PosixPlatform final : public Platform {
 public:
  FileHandle OpenForReading(const char* path) override { return posix::OpenFileForReading(path); }
  FileHandle OpenForSharedReading(const char* path) override {
    return posix::OpenFileForSharedReading(path);
  }
  FileHandle CreateNewForWriting(const char* path) override {
    return posix::CreateNewFileForWriting(path);
  }
  bool ReplaceFile(const char* from, const char* to) override {
    return posix::ReplaceFile(from, to);
  }
  bool RemoveFile(const char* path) override { return posix::RemoveFile(path); }

  ModuleHandle OpenModuleAsData(const char* path) override {
    ModuleHandle module = modulefile::OpenModuleFile(path);
    if (!module) posix::RememberError(errno != 0 ? errno : ENOEXEC);
    return module;
  }

  bool OpenClipboard() override { return clipboard_.Open(); }
  bool EmptyClipboard() override { return clipboard_.Empty(); }
  bool SetClipboardDib(std::span<const uint8_t> block) override { return clipboard_.SetDib(block); }
  void CloseClipboard() override { clipboard_.Close(); }

  std::string LowerCaseKind(const char* path) override {
    size_t length = std::strlen(path);
    std::string kind(path + (length > 3 ? length - 3 : 0));
    for (char& c : kind) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return kind;
  }

  std::string LastErrorText() override { return posix::LastErrorText(); }

 private:
  posix::X11Clipboard clipboard_;
};

}  // namespace

Platform& SystemPlatform() {
  static PosixPlatform platform;
  return platform;
}

}  // namespace tesvarov::platform
