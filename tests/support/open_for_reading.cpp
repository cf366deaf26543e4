/*
 * Opens a file read-only with the system's own call when constructed and closes it when destroyed,
 * so a test holds the native descriptor exactly as long as the object lives.
 */
#include "tests/support/open_for_reading.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace tesvarov::testing {

#ifdef _WIN32
OpenForReading::OpenForReading(const std::string& path)
    : descriptor_(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {}

OpenForReading::~OpenForReading() {
  // A failed open leaves the invalid value, which is never passed to the close call.
  if (descriptor_ != INVALID_HANDLE_VALUE) CloseHandle(descriptor_);
}
#else
OpenForReading::OpenForReading(const std::string& path)
    : descriptor_(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}

OpenForReading::~OpenForReading() {
  if (descriptor_ >= 0) close(descriptor_);
}
#endif

}  // namespace tesvarov::testing
