/*
 * Gives the engine a platform that keeps its one written file in memory. CreateNewForWriting hands
 * out a CapturedFile, and each Write appends to this output's GrowingBuffer. ReplaceFile marks the
 * written path as placed, and TakeFile then hands the buffer to the caller. The calls go in that
 * order: create, write, replace, take. RemoveFile before ReplaceFile drops the bytes. Reading,
 * sizing and opening a module as data all fail as kUnsupported.
 */
#include "capi/captured_output.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace tesvarov::capi {

GrowingBuffer::~GrowingBuffer() { Clear(); }

// The buffer grows only when the free room is too small. The first block is 256 bytes, and it
// doubles until the bytes fit. For example, with size 200 and capacity 256, appending 100 bytes
// doubles the capacity once, to 512.
platform::Status GrowingBuffer::Append(std::span<const uint8_t> bytes) {
  if (bytes.size() > capacity_ - size_) {
    // Keeps the size plus the new bytes within half of SIZE_MAX, which bounds the doubling below.
    if (bytes.size() > SIZE_MAX / 2 - size_) {
      return platform::FailureOf(platform::FailureKind::kOutOfMemory);
    }
    size_t capacity = capacity_ < 256 ? 256 : capacity_;
    while (capacity - size_ < bytes.size()) capacity *= 2;
    // realloc leaves the old block in place when it fails, so on kOutOfMemory the buffer keeps its
    // bytes and its capacity.
    void* grown = std::realloc(data_, capacity);
    if (grown == nullptr) return platform::FailureOf(platform::FailureKind::kOutOfMemory);
    data_ = static_cast<uint8_t*>(grown);
    capacity_ = capacity;
  }
  // Skips memcpy for an empty span, because both its data and data_ may be null.
  if (!bytes.empty()) std::memcpy(data_ + size_, bytes.data(), bytes.size());
  size_ += bytes.size();
  return platform::Status::Ok();
}

// The block becomes the caller's, and the fields are reset so the destructor does not free it a
// second time.
uint8_t* GrowingBuffer::Release(size_t* size) {
  uint8_t* data = data_;
  *size = size_;
  data_ = nullptr;
  size_ = capacity_ = 0;
  return data;
}

void GrowingBuffer::Clear() {
  std::free(data_);
  data_ = nullptr;
  size_ = capacity_ = 0;
}

// The file being written: every write goes to the output's buffer.
class CapturedFile final : public platform::File {
 public:
  explicit CapturedFile(CapturedOutput& output) : output_(output) {}

  platform::Result<size_t> ReadAt(uint64_t /*offset*/, std::span<uint8_t> /*buffer*/) override {
    return platform::FailureOf(platform::FailureKind::kUnsupported);
  }
  platform::Status Write(std::span<const uint8_t> bytes) override {
    return output_.bytes_.Append(bytes);
  }
  platform::Result<uint64_t> Size() override {
    return platform::FailureOf(platform::FailureKind::kUnsupported);
  }

 private:
  CapturedOutput& output_;
};

platform::Result<platform::FileHandle> CapturedOutput::OpenForReading(const char* /*path*/) {
  return platform::FailureOf(platform::FailureKind::kUnsupported);
}

// Only one file at a time: while one is being written, or placed and not yet taken, another
// creation fails as kAlreadyExists.
platform::Result<platform::FileHandle> CapturedOutput::CreateNewForWriting(const char* path) {
  if (!writing_.empty() || !placed_.empty()) {
    return platform::FailureOf(platform::FailureKind::kAlreadyExists);
  }
  platform::FileHandle file(new (std::nothrow) CapturedFile(*this));
  if (!file) return platform::FailureOf(platform::FailureKind::kOutOfMemory);
  writing_ = path;
  // Each new file starts from an empty buffer.
  bytes_.Clear();
  return file;
}

// Only the path being written can be put in place. Its bytes stay in the buffer until TakeFile.
platform::Status CapturedOutput::ReplaceFile(const char* from, const char* to) {
  if (writing_.empty() || writing_ != from) {
    return platform::FailureOf(platform::FailureKind::kCannotReplace);
  }
  placed_ = to;
  writing_.clear();
  return platform::Status::Ok();
}

// Removing the file being written drops its bytes. Any other path, the placed one included, is
// ignored and still succeeds.
platform::Status CapturedOutput::RemoveFile(const char* path) {
  if (writing_ == path) {
    writing_.clear();
    bytes_.Clear();
  }
  return platform::Status::Ok();
}

platform::Result<platform::ModuleHandle> CapturedOutput::OpenModuleAsData(const char* /*path*/) {
  return platform::FailureOf(platform::FailureKind::kUnsupported);
}

// Clearing placed_ lets a new file be created afterwards. With nothing placed, the size is 0 and
// null is returned.
uint8_t* CapturedOutput::TakeFile(size_t* size) {
  *size = 0;
  if (placed_.empty()) return nullptr;
  placed_.clear();
  return bytes_.Release(size);
}

}  // namespace tesvarov::capi
