/*
 * Serves the Platform interface on POSIX by forwarding each file call to the posix layer and
 * keeping one X11Clipboard in the platform. SystemPlatform hands out a single PosixPlatform made
 * on first use. Failures reach callers through the layer's per-thread remembered errno, which
 * LastErrorText reads.
 */
#include <cerrno>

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
    // A failed open that left errno at 0 is still remembered, as ENOEXEC, so LastErrorText has a
    // cause to show.
    if (!module) posix::RememberError(errno != 0 ? errno : ENOEXEC);
    return module;
  }

  Clipboard& clipboard() override { return clipboard_; }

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
