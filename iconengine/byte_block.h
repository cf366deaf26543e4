// An owned block of bytes whose allocation reports failure instead of
// throwing: the engine runs without exceptions and folds "no memory" into
// its results.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <utility>

namespace tesvarov::iconengine {

class ByteBlock {
 public:
  ByteBlock() = default;
  ByteBlock(const ByteBlock&) = delete;
  ByteBlock& operator=(const ByteBlock&) = delete;
  ByteBlock(ByteBlock&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}
  ByteBlock& operator=(ByteBlock&& other) noexcept {
    if (this != &other) {
      std::free(data_);
      data_ = std::exchange(other.data_, nullptr);
      size_ = std::exchange(other.size_, 0);
    }
    return *this;
  }
  ~ByteBlock() { std::free(data_); }

  // Replaces the contents with `size` uninitialised bytes; false when there
  // is no memory (the block is then empty).
  bool Allocate(uint32_t size) {
    std::free(data_);
    size_ = 0;
    // malloc(0) may give null; one byte keeps "allocated" distinct from "failed".
    data_ = static_cast<uint8_t*>(std::malloc(size == 0 ? 1 : size));
    if (data_ == nullptr) return false;
    size_ = size;
    return true;
  }

  uint8_t* data() { return data_; }
  const uint8_t* data() const { return data_; }
  uint32_t size() const { return size_; }

 private:
  uint8_t* data_ = nullptr;
  uint32_t size_ = 0;
};

}  // namespace tesvarov::iconengine
