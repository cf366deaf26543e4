/*
 * A MemorySource opens as a file over its byte span, which the file views without copying. The
 * file is read-only: reads past the end give 0 bytes, and writes fail with kUnsupported. Opening
 * it as a module goes through ReadAsModule.
 */
#include <algorithm>
#include <cstring>
#include <new>

#include "platform/module_source.h"
#include "platform/source.h"

namespace tesvarov::platform {
namespace {

// The bytes of a MemorySource as a file; they are only read.
class BytesFile final : public File {
 public:
  explicit BytesFile(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  Result<size_t> ReadAt(uint64_t offset, std::span<uint8_t> buffer) override {
    // An offset at or past the end reads nothing and is not a failure.
    if (offset >= bytes_.size()) return size_t{0};
    const auto at = static_cast<size_t>(offset);
    // Clipped to what is left: with 10 bytes, an offset of 8 and a 5-byte buffer, 2 bytes are
    // copied.
    const size_t count = std::min(buffer.size(), bytes_.size() - at);
    if (count > 0) std::memcpy(buffer.data(), bytes_.data() + at, count);
    return count;
  }
  Status Write(std::span<const uint8_t> /*bytes*/) override {
    return FailureOf(FailureKind::kUnsupported);
  }
  Result<uint64_t> Size() override { return uint64_t{bytes_.size()}; }

 private:
  std::span<const uint8_t> bytes_;
};

}  // namespace

Result<FileHandle> MemorySource::OpenFile(Sharing /*sharing*/) const {
  // The sharing mode is ignored, since nothing else can hold these bytes open.
  FileHandle file(new (std::nothrow) BytesFile(bytes_));
  if (!file) return FailureOf(FailureKind::kOutOfMemory);
  return file;
}

Result<ModuleHandle> MemorySource::OpenModule() const { return ReadAsModule(*this); }

}  // namespace tesvarov::platform
