// pread repeated until `count` bytes came from `offset`, the file ended or
// a call failed (the errno then kept for os::LastErrorText()); interrupted
// calls are retried. True unless a call failed; *done tells how many came.
#pragma once

#include <cstdint>

namespace tesvarov::platform::posix {

bool ReadFullyAt(int fd, uint64_t offset, void* buffer, uint32_t count, uint32_t* done);

}  // namespace tesvarov::platform::posix
