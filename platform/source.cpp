#include "platform/source.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "platform/modulefile/module_file.h"
#include "platform/os_calls.h"

namespace tesvarov::platform {
namespace {

// The bytes of a MemorySource as a file; they are only read.
class BytesFile final : public File {
 public:
  explicit BytesFile(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  Result<size_t> ReadAt(uint64_t offset, std::span<uint8_t> buffer) override {
    if (offset >= bytes_.size()) return size_t{0};
    const auto at = static_cast<size_t>(offset);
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

// A descriptor the caller holds: read by position up to the length it had
// when the source was made, and left open.
class DescriptorFile final : public File {
 public:
  DescriptorFile(NativeDescriptor descriptor, uint64_t size)
      : descriptor_(descriptor), size_(size) {}

  Result<size_t> ReadAt(uint64_t offset, std::span<uint8_t> buffer) override {
    if (offset >= size_) return size_t{0};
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

// Our own module reader over the source's file.
Result<ModuleHandle> ReadAsModule(const Source& source) {
  Result<FileHandle> file = source.OpenFile(Sharing::kShared);
  if (!file) return file.failure();
  return modulefile::OpenModuleFile(std::move(*file));
}

}  // namespace

Result<FileHandle> PathSource::OpenFile(Sharing sharing) const {
  return sharing == Sharing::kShared ? system_.OpenForSharedReading(path_.c_str())
                                     : system_.OpenForReading(path_.c_str());
}

Result<ModuleHandle> PathSource::OpenModule() const {
  return system_.OpenModuleAsData(path_.c_str());
}

Result<FileHandle> MemorySource::OpenFile(Sharing /*sharing*/) const {
  FileHandle file(new (std::nothrow) BytesFile(bytes_));
  if (!file) return FailureOf(FailureKind::kOutOfMemory);
  return file;
}

Result<ModuleHandle> MemorySource::OpenModule() const { return ReadAsModule(*this); }

Result<DescriptorSource> DescriptorSource::Make(NativeDescriptor descriptor, std::string name) {
  const Result<uint64_t> size = os::DescriptorSize(descriptor);
  if (!size) return size.failure();
  return DescriptorSource(descriptor, *size, std::move(name));
}

Result<FileHandle> DescriptorSource::OpenFile(Sharing /*sharing*/) const {
  FileHandle file(new (std::nothrow) DescriptorFile(descriptor_, size_));
  if (!file) return FailureOf(FailureKind::kOutOfMemory);
  return file;
}

Result<ModuleHandle> DescriptorSource::OpenModule() const { return ReadAsModule(*this); }

}  // namespace tesvarov::platform
