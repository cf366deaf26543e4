// A platform that serves the engine one file opened beforehand, so that the
// engine can read its source after the process has given up opening files.
// The file is read with positioned reads on the one descriptor, however
// often the engine opens it; any other path, writing and the clipboard fail.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace tesvarov::thumbnailer {

class PreopenedInputPlatform final : public platform::Platform {
 public:
  // `fd` stays the caller's and must outlive this platform; `size` is the
  // file's length as it was opened. Installed as the current platform for
  // the platform's lifetime.
  PreopenedInputPlatform(std::string path, int fd, uint64_t size);
  ~PreopenedInputPlatform() override;

  platform::FileHandle OpenForReading(const char* path) override;
  platform::FileHandle CreateNewForWriting(const char* path) override;
  bool ReplaceFile(const char* from, const char* to) override;
  bool RemoveFile(const char* path) override;
  platform::ModuleHandle OpenModuleAsData(const char* path) override;
  platform::Clipboard& clipboard() override { return clipboard_; }
  std::string LastErrorText() override;

 private:
  std::string path_;
  int fd_;
  uint64_t size_;
  std::string lastError_;
  platform::AbsentClipboard clipboard_;
};

}  // namespace tesvarov::thumbnailer
