// pread repeated until the buffer is full or the file ended; interrupted
// calls are retried. The bytes that came, or the failure of the read that
// failed (kReadFailed with its errno).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/result.h"

namespace tesvarov::platform::posix {

Result<size_t> ReadFullyAt(int fd, uint64_t offset, std::span<uint8_t> buffer);

}  // namespace tesvarov::platform::posix
