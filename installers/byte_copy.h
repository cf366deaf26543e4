// Copying a file's bytes to a writer in blocks, for staging a database.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "formats/byte_block.h"
#include "platform/failure.h"
#include "platform/platform.h"
#include "platform/result.h"

namespace tesvarov::installers {

// The first `size` bytes of `file`, handed to `write` (a callable taking a
// span and giving a Status) in order; kTruncated when the file ends sooner.
template <typename Writer>
platform::Status CopyBytes(platform::File& file, uint64_t size, Writer&& write) {
  constexpr uint32_t kBlock = 1U << 20;
  formats::ByteBlock block;
  if (!block.Allocate(static_cast<uint32_t>(std::min<uint64_t>(size, kBlock)))) {
    return platform::FailureOf(platform::FailureKind::kOutOfMemory);
  }
  for (uint64_t at = 0; at < size;) {
    const auto want = static_cast<size_t>(std::min<uint64_t>(size - at, block.size()));
    const platform::Result<size_t> got = file.ReadAt(at, block.bytes().first(want));
    if (!got) return got.failure();
    if (*got == 0) return platform::FailureOf(platform::FailureKind::kTruncated);
    const platform::Status written = write(std::span<const uint8_t>(block.data(), *got));
    if (!written) return written;
    at += *got;
  }
  return platform::Status::Ok();
}

}  // namespace tesvarov::installers
