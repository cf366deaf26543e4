// A copy of a source's bytes where an installer database reader can open
// it: libmsi and msi.dll open a database by its path alone, while a source
// may be a path on any platform, a descriptor or bytes in memory. On Linux
// the copy is an anonymous file in memory (memfd), named through
// /proc/self/fd; on Windows a temporary file, removed when the copy goes.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "platform/result.h"

#ifdef _WIN32
#include "installers/removed_file.h"
#else
#include "platform/posix/unique_fd.h"
#endif

namespace tesvarov::installers {

#ifdef _WIN32
using DatabasePath = std::wstring;
#else
using DatabasePath = std::string;
#endif

class StagedDatabase {
 public:
  // The first `size` bytes of `file`.
  static platform::Result<StagedDatabase> Copy(platform::File& file, uint64_t size);

  const DatabasePath& path() const { return path_; }
  uint64_t size() const { return size_; }

 private:
#ifdef _WIN32
  StagedDatabase(RemovedFile file, uint64_t size)
      : file_(std::move(file)), path_(file_.path()), size_(size) {}
  RemovedFile file_;
#else
  StagedDatabase(platform::posix::UniqueFd fd, DatabasePath path, uint64_t size)
      : fd_(std::move(fd)), path_(std::move(path)), size_(size) {}
  platform::posix::UniqueFd fd_;
#endif
  DatabasePath path_;
  uint64_t size_;
};

}  // namespace tesvarov::installers
