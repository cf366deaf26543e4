/*
 * Sits in front of the system platform and registers itself with the platform's testing hook for
 * its whole lifetime. Calls pass through to the real platform, but each file it opens comes back
 * wrapped in FaultyFile. That wrapper records the largest read in the owner and charges each write
 * against the owner's single byte budget. Creating and replacing files can be made to fail before
 * the real platform is asked, and the clipboard calls pass straight through.
 */
#include "tests/support/faulty_platform.h"

#include <algorithm>
#include <memory>

namespace tesvarov::testing {

class FaultyFile final : public platform::File {
 public:
  FaultyFile(platform::FileHandle real, FaultyPlatform& owner)
      : real_(std::move(real)), owner_(owner) {}

  bool Read(void* buffer, uint32_t count, uint32_t* done) override {
    owner_.largestRead_ = std::max(owner_.largestRead_, count);
    return real_->Read(buffer, count, done);
  }
  bool Write(const void* buffer, uint32_t count, uint32_t* done) override {
    // The budget is shared by every file of this platform. With a budget of 10, a 4-byte write
    // passes and leaves 6; a following 8-byte write writes 6 bytes and fails. From then on, any
    // write of one byte or more writes nothing and fails.
    if (count <= owner_.writeBudget_) {
      owner_.writeBudget_ -= count;
      return real_->Write(buffer, count, done);
    }
    auto fits = static_cast<uint32_t>(owner_.writeBudget_);
    owner_.writeBudget_ = 0;
    // The partial write's own result is dropped, so the call fails whatever the real file answers.
    real_->Write(buffer, fits, done);
    return false;
  }
  bool SeekFromBegin(int32_t distance) override { return real_->SeekFromBegin(distance); }
  bool Size(uint64_t* size) override { return real_->Size(size); }
  bool ReadAt(uint64_t offset, void* buffer, uint32_t count, uint32_t* done) override {
    owner_.largestRead_ = std::max(owner_.largestRead_, count);
    return real_->ReadAt(offset, buffer, count, done);
  }

 private:
  platform::FileHandle real_;
  FaultyPlatform& owner_;
};

FaultyPlatform::FaultyPlatform() : real_(platform::SystemPlatform()) {
  // Registered with the testing hook from here on; the destructor passes nullptr to the hook.
  platform::SetPlatformForTesting(this);
}

FaultyPlatform::~FaultyPlatform() { platform::SetPlatformForTesting(nullptr); }

platform::FileHandle FaultyPlatform::OpenForReading(const char* path) {
  ++opens_;
  platform::FileHandle file = real_.OpenForReading(path);
  // A failed open is passed on as null and not wrapped, but it has already been counted.
  if (!file) return nullptr;
  return std::make_unique<FaultyFile>(std::move(file), *this);
}

platform::FileHandle FaultyPlatform::OpenForSharedReading(const char* path) {
  ++opens_;
  platform::FileHandle file = real_.OpenForSharedReading(path);
  if (!file) return nullptr;
  return std::make_unique<FaultyFile>(std::move(file), *this);
}

platform::FileHandle FaultyPlatform::CreateNewForWriting(const char* path) {
  // Checked before the real platform is asked, so no file appears. Opens for writing are never
  // counted in opens().
  if (failCreate_) return nullptr;
  platform::FileHandle file = real_.CreateNewForWriting(path);
  if (!file) return nullptr;
  return std::make_unique<FaultyFile>(std::move(file), *this);
}

bool FaultyPlatform::ReplaceFile(const char* from, const char* to) {
  return !failReplace_ && real_.ReplaceFile(from, to);
}
bool FaultyPlatform::RemoveFile(const char* path) { return real_.RemoveFile(path); }
platform::ModuleHandle FaultyPlatform::OpenModuleAsData(const char* path) {
  ++opens_;
  // Modules are counted but not wrapped, so their reads never reach largestRead.
  return real_.OpenModuleAsData(path);
}
bool FaultyPlatform::OpenClipboard() { return real_.OpenClipboard(); }
bool FaultyPlatform::EmptyClipboard() { return real_.EmptyClipboard(); }
bool FaultyPlatform::SetClipboardDib(std::span<const uint8_t> block) {
  return real_.SetClipboardDib(block);
}
void FaultyPlatform::CloseClipboard() { real_.CloseClipboard(); }
std::string FaultyPlatform::LowerCaseKind(const char* path) { return real_.LowerCaseKind(path); }
std::string FaultyPlatform::LastErrorText() { return real_.LastErrorText(); }

}  // namespace tesvarov::testing
