/*
 * Copies the first `size` bytes of a file into an anonymous memory file and names it by its
 * /proc/self/fd path. A reader that takes only paths can then open the bytes. The descriptor, kept
 * in the StagedDatabase, keeps the file alive for as long as the path is used.
 */
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "installers/byte_copy.h"
#include "installers/staged_database.h"
#include "platform/posix/errno_failure.h"

namespace tesvarov::installers {

using platform::FailureKind;
using platform::posix::ErrnoFailure;
using platform::posix::UniqueFd;

platform::Result<StagedDatabase> StagedDatabase::Copy(platform::File& file, uint64_t size) {
  // MFD_CLOEXEC closes the descriptor across exec, so programs this process starts do not inherit
  // it.
  UniqueFd fd(memfd_create("tesvarov-installer", MFD_CLOEXEC));
  if (!fd) return ErrnoFailure(errno, FailureKind::kCannotCreate);
  const platform::Status copied = CopyBytes(file, size, [&fd](std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
      const ssize_t put = write(fd.get(), bytes.data(), bytes.size());
      // A write cut off by a signal is retried. A short write loops over the rest: of 10 bytes
      // with 6 put, the next turn writes the remaining 4.
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) return platform::Status(ErrnoFailure(errno, FailureKind::kWriteFailed));
      bytes = bytes.subspan(static_cast<size_t>(put));
    }
    return platform::Status::Ok();
  });
  if (!copied) return copied.failure();
  // The reader opens the path anew; the descriptor keeps the file alive.
  std::string path = "/proc/self/fd/" + std::to_string(fd.get());
  return StagedDatabase(std::move(fd), std::move(path), size);
}

}  // namespace tesvarov::installers
