#include "platform/memory_sink.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace tesvarov::platform {
namespace {

constexpr size_t kFirstCapacity = 256;

}  // namespace

MemorySink::~MemorySink() { std::free(data_); }

Status MemorySink::Write(std::span<const uint8_t> bytes) {
  if (bytes.size() > capacity_ - size_) {
    // Doubling until the bytes fit keeps the copies linear in what is
    // written; a capacity that would pass half the address space is refused
    // before it overflows.
    if (bytes.size() > SIZE_MAX / 2 - size_) return FailureOf(FailureKind::kOutOfMemory);
    size_t capacity = capacity_ < kFirstCapacity ? kFirstCapacity : capacity_;
    while (capacity - size_ < bytes.size()) capacity *= 2;
    void* grown = std::realloc(data_, capacity);
    if (grown == nullptr) return FailureOf(FailureKind::kOutOfMemory);
    data_ = static_cast<uint8_t*>(grown);
    capacity_ = capacity;
  }
  if (!bytes.empty()) std::memcpy(data_ + size_, bytes.data(), bytes.size());
  size_ += bytes.size();
  return {};
}

uint8_t* MemorySink::Release(size_t* size) {
  uint8_t* data = data_;
  *size = size_;
  data_ = nullptr;
  size_ = capacity_ = 0;
  return data;
}

}  // namespace tesvarov::platform
