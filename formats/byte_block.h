// An owned block of bytes whose allocation reports failure instead of
// throwing: the engine and the module reader run without exceptions and
// fold "no memory" into their results.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <utility>

namespace tesvarov::formats {

class ByteBlock {
 public:
  ByteBlock() = default;
  ByteBlock(ByteBlock&& other) noexcept
      : data_(std::move(other.data_)), size_(std::exchange(other.size_, 0)) {}
  ByteBlock& operator=(ByteBlock&& other) noexcept {
    data_ = std::move(other.data_);
    size_ = std::exchange(other.size_, 0);
    return *this;
  }

  // Replaces the contents with `size` uninitialised bytes; false when there
  // is no memory (the block is then empty).
  bool Allocate(uint32_t size) {
    data_.reset();
    size_ = 0;
    // One byte at least, so that an empty block still has an address and
    // "allocated" stays distinct from "failed".
    data_.reset(new (std::nothrow) uint8_t[size == 0 ? 1 : size]);
    if (!data_) return false;
    size_ = size;
    return true;
  }

  uint8_t* data() { return data_.get(); }
  const uint8_t* data() const { return data_.get(); }
  uint32_t size() const { return size_; }
  std::span<uint8_t> bytes() { return {data_.get(), size_}; }
  std::span<const uint8_t> bytes() const { return {data_.get(), size_}; }

 private:
  std::unique_ptr<uint8_t[]> data_;
  uint32_t size_ = 0;
};

}  // namespace tesvarov::formats
