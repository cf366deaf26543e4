// A file that is read by position alone (bytes in memory, a descriptor read
// with pread): reading at the current position and moving it are the same
// for all of them, on top of their ReadAt.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace tesvarov::platform {

class PositionedFile : public File {
 public:
  bool Read(void* buffer, uint32_t count, uint32_t* done) override {
    if (!ReadAt(position_, buffer, count, done)) return false;
    position_ += *done;
    return true;
  }
  bool SeekFromBegin(int32_t distance) override {
    if (distance < 0) return false;
    position_ = static_cast<uint64_t>(distance);
    return true;
  }

 protected:
  uint64_t position() const { return position_; }
  void MoveTo(uint64_t position) { position_ = position; }

 private:
  uint64_t position_ = 0;
};

}  // namespace tesvarov::platform
