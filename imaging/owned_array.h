// An owned array whose allocation reports failure instead of throwing, as
// formats::ByteBlock is for the engine's bytes: pixels, the scaler's
// weights and rows, the order of images. The imaging library is built
// without exceptions and runs inside the C API, where a std::bad_alloc
// would end the caller's process; here "no memory" is an answer.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <span>
#include <utility>

namespace tesvarov::imaging {

template <typename T>
class OwnedArray {
 public:
  OwnedArray() = default;
  OwnedArray(OwnedArray&& other) noexcept
      : data_(std::move(other.data_)), size_(std::exchange(other.size_, 0)) {}
  OwnedArray& operator=(OwnedArray&& other) noexcept {
    data_ = std::move(other.data_);
    size_ = std::exchange(other.size_, 0);
    return *this;
  }

  // Replaces the contents with `count` value-initialised elements (zero for
  // numbers); false when there is no memory, the array then empty.
  [[nodiscard]] bool Allocate(size_t count) {
    data_.reset();
    size_ = 0;
    if (count == 0) return true;
    data_.reset(new (std::nothrow) T[count]());
    if (!data_) return false;
    size_ = count;
    return true;
  }

  T* data() { return data_.get(); }
  const T* data() const { return data_.get(); }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](size_t index) { return data_[index]; }
  const T& operator[](size_t index) const { return data_[index]; }
  T* begin() { return data_.get(); }
  T* end() { return data_.get() + size_; }
  const T* begin() const { return data_.get(); }
  const T* end() const { return data_.get() + size_; }
  std::span<T> span() { return {data_.get(), size_}; }
  std::span<const T> span() const { return {data_.get(), size_}; }

  friend bool operator==(const OwnedArray& a, const OwnedArray& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  std::unique_ptr<T[]> data_;
  size_t size_ = 0;
};

}  // namespace tesvarov::imaging
