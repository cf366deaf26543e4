/*
 * Serves file reads from one descriptor opened earlier, standing in as the current platform for as
 * long as the object lives. Each call to OpenForReading with the matching path hands out a fresh
 * PreopenedFile on the caller's descriptor. Positioned reads leave the descriptor's offset alone,
 * so these handles never disturb each other. Creating, replacing and removing files always fail.
 */
#include "thumbnailer/preopened_input.h"

#include <algorithm>
#include <utility>

#include "platform/modulefile/module_file.h"
#include "platform/positioned_file.h"
#include "platform/posix/positioned_read.h"

namespace tesvarov::thumbnailer {
namespace {

class PreopenedFile final : public platform::PositionedFile {
 public:
  PreopenedFile(int fd, uint64_t size) : fd_(fd), size_(size) {}

  // Writing is refused outright, with zero bytes reported as done.
  bool Write(const void*, uint32_t, uint32_t* done) override {
    *done = 0;
    return false;
  }
  bool Size(uint64_t* size) override {
    *size = size_;
    return true;
  }
  // No further than the file's length as it was opened.
  bool ReadAt(uint64_t offset, void* buffer, uint32_t count, uint32_t* done) override {
    *done = 0;
    // A read at or past the recorded size succeeds with zero bytes, which is the end-of-file
    // answer.
    if (offset >= size_) return true;
    // The count is clipped to the bytes that are left: with size 100, a read at offset 90 for 64
    // bytes reads 10.
    const auto within = static_cast<uint32_t>(std::min<uint64_t>(count, size_ - offset));
    return platform::posix::ReadFullyAt(fd_, offset, buffer, within, done);
  }

 private:
  int fd_;
  uint64_t size_;
};

}  // namespace

PreopenedInputPlatform::PreopenedInputPlatform(std::string path, int fd, uint64_t size)
    : path_(std::move(path)), fd_(fd), size_(size) {
  // The constructor installs this object as the current platform and the destructor resets it to
  // nullptr, which ties the current platform to this object's lifetime.
  platform::SetPlatformForTesting(this);
}

PreopenedInputPlatform::~PreopenedInputPlatform() { platform::SetPlatformForTesting(nullptr); }

platform::FileHandle PreopenedInputPlatform::OpenForReading(const char* path) {
  // Paths are compared as exact strings, so any other spelling of the same file is refused.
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
  // lastError_ changes only on failure; a successful open leaves the previous text in place.
  if (!module) lastError_ = "not a module";
  return module;
}

std::string PreopenedInputPlatform::LastErrorText() { return lastError_; }

}  // namespace tesvarov::thumbnailer
