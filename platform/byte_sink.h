// Where a writer puts the bytes it makes: a file that replaces its target
// once it is whole (iconengine::ReplacingFile), a growing block of memory
// (MemorySink), or a test's own. Writers hand over each piece of what they
// write (a header word, a directory entry, an image) in one Write.
#pragma once

#include <cstdint>
#include <span>

#include "platform/interface.h"
#include "platform/result.h"

namespace tesvarov::platform {

class ByteSink : public Interface {
 public:
  // All of `bytes` behind what was written before, or the failure that
  // stopped them: kWriteFailed for a write the destination refused,
  // kOutOfMemory for memory that could not be had. After a failure the
  // sink's contents are not to be used.
  virtual Status Write(std::span<const uint8_t> bytes) = 0;
};

}  // namespace tesvarov::platform
