/*
 * Makes a source from a descriptor the caller keeps open. Make records the descriptor's size once.
 * Each OpenFile then gives a DescriptorFile that reads by position within that size and refuses
 * writes. Modules come from the same bytes through ReadAsModule. Every file shares the one
 * descriptor and never closes it.
 */
#include <algorithm>
#include <new>
#include <utility>

#include "platform/module_source.h"
#include "platform/os_calls.h"
#include "platform/source.h"

namespace tesvarov::platform {
namespace {

// A descriptor the caller holds: read by position up to the length it had
// when the source was made, and left open.
class DescriptorFile final : public File {
 public:
  DescriptorFile(NativeDescriptor descriptor, uint64_t size)
      : descriptor_(descriptor), size_(size) {}

  Result<size_t> ReadAt(uint64_t offset, std::span<uint8_t> buffer) override {
    // Reads at or past the recorded size give 0 bytes, even if the descriptor has grown since.
    if (offset >= size_) return size_t{0};
    // The buffer is cut to what remains: with a size of 100, an offset of 90 and a 64-byte buffer,
    // 10 bytes are read.
    const auto within = static_cast<size_t>(std::min<uint64_t>(buffer.size(), size_ - offset));
    return os::ReadDescriptorAt(descriptor_, offset, buffer.first(within));
  }
  Status Write(std::span<const uint8_t> /*bytes*/) override {
    return FailureOf(FailureKind::kUnsupported);
  }
  Result<uint64_t> Size() override { return size_; }

 private:
  NativeDescriptor descriptor_;
  uint64_t size_;
};

}  // namespace

Result<DescriptorSource> DescriptorSource::Make(NativeDescriptor descriptor, std::string name) {
  const Result<uint64_t> size = os::DescriptorSize(descriptor);
  if (!size) return size.failure();
  return DescriptorSource(descriptor, *size, std::move(name));
}

// The sharing mode has no effect, because the descriptor is already open.
Result<FileHandle> DescriptorSource::OpenFile(Sharing /*sharing*/) const {
  // With nothrow new, a failed allocation gives null instead of throwing, and null is reported as
  // kOutOfMemory.
  FileHandle file(new (std::nothrow) DescriptorFile(descriptor_, size_));
  if (!file) return FailureOf(FailureKind::kOutOfMemory);
  return file;
}

Result<ModuleHandle> DescriptorSource::OpenModule() const { return ReadAsModule(*this); }

}  // namespace tesvarov::platform
