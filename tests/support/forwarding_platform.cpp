#include "tests/support/forwarding_platform.h"

#include <algorithm>
#include <memory>

namespace tesvarov::testing {

class ForwardedFile final : public platform::File {
 public:
  ForwardedFile(platform::FileHandle next, ForwardingPlatform& owner)
      : next_(std::move(next)), owner_(owner) {}

  bool Read(void* buffer, uint32_t count, uint32_t* done) override {
    return Counted(count, next_->Read(buffer, count, done), done);
  }
  bool Write(const void* buffer, uint32_t count, uint32_t* done) override {
    if (count <= owner_.writeBudget_) {
      owner_.writeBudget_ -= count;
      return next_->Write(buffer, count, done);
    }
    auto fits = static_cast<uint32_t>(owner_.writeBudget_);
    owner_.writeBudget_ = 0;
    next_->Write(buffer, fits, done);
    return false;
  }
  bool SeekFromBegin(int32_t distance) override { return next_->SeekFromBegin(distance); }
  bool Size(uint64_t* size) override { return next_->Size(size); }
  bool ReadAt(uint64_t offset, void* buffer, uint32_t count, uint32_t* done) override {
    return Counted(count, next_->ReadAt(offset, buffer, count, done), done);
  }

 private:
  bool Counted(uint32_t asked, bool succeeded, const uint32_t* done) {
    owner_.largestRead_ = std::max(owner_.largestRead_, asked);
    if (succeeded) owner_.bytesRead_ += *done;
    return succeeded;
  }

  platform::FileHandle next_;
  ForwardingPlatform& owner_;
};

ForwardingPlatform::ForwardingPlatform(platform::Platform& next) : next_(next) {
  platform::SetPlatformForTesting(this);
}

ForwardingPlatform::~ForwardingPlatform() { platform::SetPlatformForTesting(nullptr); }

platform::FileHandle ForwardingPlatform::Watch(platform::FileHandle file) {
  if (!file) return nullptr;
  return std::make_unique<ForwardedFile>(std::move(file), *this);
}

platform::FileHandle ForwardingPlatform::OpenForReading(const char* path) {
  ++opens_;
  return Watch(next_.OpenForReading(path));
}

platform::FileHandle ForwardingPlatform::OpenForSharedReading(const char* path) {
  ++opens_;
  return Watch(next_.OpenForSharedReading(path));
}

platform::FileHandle ForwardingPlatform::CreateNewForWriting(const char* path) {
  if (failCreate_) return nullptr;
  return Watch(next_.CreateNewForWriting(path));
}

bool ForwardingPlatform::ReplaceFile(const char* from, const char* to) {
  return !failReplace_ && next_.ReplaceFile(from, to);
}

bool ForwardingPlatform::RemoveFile(const char* path) { return next_.RemoveFile(path); }

platform::ModuleHandle ForwardingPlatform::OpenModuleAsData(const char* path) {
  ++opens_;
  ++moduleOpens_;
  return next_.OpenModuleAsData(path);
}

platform::Clipboard& ForwardingPlatform::clipboard() {
  if (clipboard_ == nullptr) return next_.clipboard();
  return *clipboard_;
}

std::string ForwardingPlatform::LowerCaseKind(const char* path) {
  return next_.LowerCaseKind(path);
}

std::string ForwardingPlatform::LastErrorText() { return next_.LastErrorText(); }

}  // namespace tesvarov::testing
