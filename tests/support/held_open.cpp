/*
 * Tells whether a file is still held open: on Windows by trying an exclusive open, elsewhere by
 * scanning this process's descriptor table under /proc.
 */
#include "tests/support/held_open.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <filesystem>
#include <system_error>
#endif

namespace tesvarov::testing {

#ifdef _WIN32
bool HeldOpenHere(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  // Any other failure, a missing file included, counts as not held.
  if (file == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_SHARING_VIOLATION;
  CloseHandle(file);
  return false;
}
#else
bool HeldOpenHere(const std::string& path) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
    std::error_code unlike;
    // Entries that cannot be compared are skipped, and a folder that cannot be read ends the loop
    // at once.
    if (std::filesystem::equivalent(entry.path(), path, unlike)) return true;
  }
  return false;
}
#endif

}  // namespace tesvarov::testing
