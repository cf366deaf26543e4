// A file opened for reading by the system's own call, kept open for the
// object's life: a descriptor on Linux, a handle on Windows, as a caller of
// the engine hands them to a descriptor source.
#pragma once

#include <string>

#include "platform/source.h"

namespace tesvarov::testing {

class OpenForReading {
 public:
  explicit OpenForReading(const std::string& path);
  ~OpenForReading();
  OpenForReading(const OpenForReading&) = delete;
  OpenForReading& operator=(const OpenForReading&) = delete;

  // Invalid (-1, INVALID_HANDLE_VALUE) when the file did not open.
  platform::NativeDescriptor descriptor() const { return descriptor_; }

 private:
  platform::NativeDescriptor descriptor_;
};

}  // namespace tesvarov::testing
