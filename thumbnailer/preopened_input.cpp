#include "thumbnailer/preopened_input.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/modulefile/module_file.h"
#include "platform/positioned_file.h"

namespace tesvarov::thumbnailer {
namespace {

class PreopenedFile final : public platform::PositionedFile {
 public:
  PreopenedFile(int fd, uint64_t size) : fd_(fd), size_(size) {}

  bool Write(const void*, uint32_t, uint32_t* done) override {
    *done = 0;
    return false;
  }
  bool Size(uint64_t* size) override {
    *size = size_;
    return true;
  }
  bool ReadAt(uint64_t offset, void* buffer, uint32_t count, uint32_t* done) override {
    *done = 0;
    auto* out = static_cast<uint8_t*>(buffer);
    while (*done < count) {
      const uint64_t at = offset + *done;
      if (at >= size_) break;
      const ssize_t got = pread(fd_, out + *done, count - *done, static_cast<off_t>(at));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return false;
      if (got == 0) break;
      *done += static_cast<uint32_t>(got);
    }
    return true;
  }

 private:
  int fd_;
  uint64_t size_;
};

}  // namespace

PreopenedInputPlatform::PreopenedInputPlatform(std::string path, int fd, uint64_t size)
    : path_(std::move(path)), fd_(fd), size_(size) {
  platform::SetPlatformForTesting(this);
}

PreopenedInputPlatform::~PreopenedInputPlatform() { platform::SetPlatformForTesting(nullptr); }

platform::FileHandle PreopenedInputPlatform::OpenForReading(const char* path) {
  if (path_ != path) {
    lastError_ = "only the input file is open to the thumbnailer";
    return nullptr;
  }
  return std::make_unique<PreopenedFile>(fd_, size_);
}

platform::FileHandle PreopenedInputPlatform::CreateNewForWriting(const char*) { return nullptr; }
bool PreopenedInputPlatform::ReplaceFile(const char*, const char*) { return false; }
bool PreopenedInputPlatform::RemoveFile(const char*) { return false; }

// Our own module reader opens the file through the current platform, which
// is this one.
platform::ModuleHandle PreopenedInputPlatform::OpenModuleAsData(const char* path) {
  platform::ModuleHandle module = platform::modulefile::OpenModuleFile(path);
  if (!module) lastError_ = "not a module";
  return module;
}

std::string PreopenedInputPlatform::LastErrorText() { return lastError_; }

}  // namespace tesvarov::thumbnailer
