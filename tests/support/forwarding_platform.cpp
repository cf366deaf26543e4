/*
 * Passes each platform call on to the next platform, wrapping each file it opens in ForwardedFile.
 * The wrapper reports to the owner the largest read asked for, the bytes actually read and the
 * number of writes, and charges writes against a shared budget. Failures chosen with FailCreate
 * and FailReplace are returned without asking the next platform. Watch is where a successful open
 * gets wrapped; a failed open is handed on with its failure unchanged.
 */
#include "tests/support/forwarding_platform.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "formats/modules/module_file.h"

namespace tesvarov::testing {

using platform::FailureKind;
using platform::FailureOf;

class ForwardedFile final : public platform::File {
 public:
  ForwardedFile(platform::FileHandle next, ForwardingPlatform& owner)
      : next_(std::move(next)), owner_(owner) {}

  platform::Result<size_t> ReadAt(uint64_t offset, std::span<uint8_t> buffer) override {
    // The request size is recorded even when the read fails; only bytes actually read are added to
    // bytesRead.
    owner_.largestRead_ = std::max<uint64_t>(owner_.largestRead_, buffer.size());
    platform::Result<size_t> got = next_->ReadAt(offset, buffer);
    if (got) owner_.bytesRead_ += *got;
    return got;
  }
  platform::Status Write(std::span<const uint8_t> bytes) override {
    // Counted before the budget test, so refused writes are counted too.
    ++owner_.writes_;
    if (bytes.size() <= owner_.writeBudget_) {
      owner_.writeBudget_ -= bytes.size();
      return next_->Write(bytes);
    }
    // With a budget of 10 and a 16-byte write, the first 10 bytes are written and the budget drops
    // to 0. An error from that partial write is returned as it is; otherwise the result is
    // kWriteFailed.
    const auto fits = static_cast<size_t>(owner_.writeBudget_);
    owner_.writeBudget_ = 0;
    if (platform::Status partial = next_->Write(bytes.first(fits)); !partial) return partial;
    return FailureOf(FailureKind::kWriteFailed);
  }
  platform::Result<uint64_t> Size() override { return next_->Size(); }

 private:
  platform::FileHandle next_;
  ForwardingPlatform& owner_;
};

ForwardingPlatform::ForwardingPlatform(platform::Platform& next) : next_(next) {}

platform::Result<platform::FileHandle> ForwardingPlatform::Watch(
    platform::Result<platform::FileHandle> file) {
  if (!file) return file.failure();
  return platform::FileHandle(std::make_unique<ForwardedFile>(std::move(*file), *this));
}

platform::Result<platform::FileHandle> ForwardingPlatform::OpenForReading(const char* path) {
  ++opens_;
  return Watch(next_.OpenForReading(path));
}

platform::Result<platform::FileHandle> ForwardingPlatform::OpenForSharedReading(const char* path) {
  ++opens_;
  return Watch(next_.OpenForSharedReading(path));
}

platform::Result<platform::FileHandle> ForwardingPlatform::CreateNewForWriting(const char* path) {
  // Refused before the next platform is asked. Creation is never counted in opens().
  if (failCreate_) return FailureOf(FailureKind::kCannotCreate);
  return Watch(next_.CreateNewForWriting(path));
}

platform::Status ForwardingPlatform::ReplaceFile(const char* from, const char* to) {
  if (failReplace_) return FailureOf(FailureKind::kCannotReplace);
  return next_.ReplaceFile(from, to);
}

platform::Status ForwardingPlatform::RemoveFile(const char* path) { return next_.RemoveFile(path); }

platform::Result<platform::ModuleHandle> ForwardingPlatform::OpenModuleAsData(const char* path) {
  ++opens_;
  ++moduleOpens_;
#ifndef _WIN32
  // The addresses are compared, so only the system platform itself takes this path, not another
  // platform that forwards to it.
  if (&next_ == &platform::SystemPlatform()) {
    platform::Result<platform::FileHandle> file = Watch(next_.OpenForSharedReading(path));
    if (!file) return file.failure();
    return platform::modulefile::OpenModuleFile(std::move(*file));
  }
#endif
  return next_.OpenModuleAsData(path);
}

platform::Clipboard& ForwardingPlatform::clipboard() {
  // Without a record, the next platform's clipboard is used.
  if (clipboard_ == nullptr) return next_.clipboard();
  return *clipboard_;
}

std::string ForwardingPlatform::LowerCaseKind(const char* path) {
  return next_.LowerCaseKind(path);
}

}  // namespace tesvarov::testing
