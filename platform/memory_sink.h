// Bytes written into memory: a block of malloc's that grows as needed and
// can be handed on whole to code that releases it with free() (the C API's
// buffers, released with tesvarov_free).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/byte_sink.h"

namespace tesvarov::platform {

class MemorySink final : public ByteSink {
 public:
  MemorySink() = default;
  ~MemorySink() override;

  // kOutOfMemory when the block cannot grow; nothing is appended then.
  Status Write(std::span<const uint8_t> bytes) override;

  // What was written so far, valid until the next Write or Release.
  std::span<const uint8_t> bytes() const { return {data_, size_}; }

  // Hands the block over with its size (null and 0 when nothing was
  // written) and starts empty.
  uint8_t* Release(size_t* size);

 private:
  uint8_t* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

}  // namespace tesvarov::platform
