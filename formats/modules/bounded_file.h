// A module file read by positioned reads that never reach past its end.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "platform/platform.h"

namespace tesvarov::platform::modulefile {

class BoundedFile {
 public:
  BoundedFile(FileHandle file, uint64_t size) : file_(std::move(file)), size_(size) {}

  uint64_t size() const { return size_; }
  // True when [offset, offset + count) lies in the file.
  bool Holds(uint64_t offset, uint64_t count) const {
    return offset <= size_ && count <= size_ - offset;
  }
  // Exactly `buffer.size()` bytes from `offset`: kTruncated when they are
  // not all in the file, else the file's own failure when the read fails.
  Status ReadExactlyAt(uint64_t offset, std::span<uint8_t> buffer);
  // A header of exactly `header.size()` bytes from `offset` that starts
  // with `signature`: kBadSignature when the signature's bytes are there
  // but differ, kTruncated when they or the rest of the header are not.
  Status ReadSignedAt(uint64_t offset, std::span<uint8_t> header, std::string_view signature);

 private:
  FileHandle file_;
  uint64_t size_;
};

}  // namespace tesvarov::platform::modulefile
