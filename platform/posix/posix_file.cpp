#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <new>
#include <utility>

#include "platform/os_calls.h"
#include "platform/posix/errno_failure.h"
#include "platform/posix/positioned_read.h"
#include "platform/posix/unique_fd.h"

namespace tesvarov::platform::posix {

Result<size_t> ReadFullyAt(int fd, uint64_t offset, std::span<uint8_t> buffer) {
  constexpr auto kLargestOffset = static_cast<uint64_t>(std::numeric_limits<off_t>::max());
  size_t done = 0;
  while (done < buffer.size()) {
    // No file reaches beyond what off_t counts: the end is met there.
    if (offset > kLargestOffset - done) break;
    const ssize_t got =
        pread(fd, buffer.data() + done, buffer.size() - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return ErrnoFailure(errno, FailureKind::kReadFailed);
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

namespace {

// A file this process opened, closed with it.
class PosixFile final : public File {
 public:
  explicit PosixFile(UniqueFd fd) : fd_(std::move(fd)) {}

  Result<size_t> ReadAt(uint64_t offset, std::span<uint8_t> buffer) override {
    return ReadFullyAt(fd_.get(), offset, buffer);
  }

  Status Write(std::span<const uint8_t> bytes) override {
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t put = write(fd_.get(), bytes.data() + done, bytes.size() - done);
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) return ErrnoFailure(errno, FailureKind::kWriteFailed);
      // A regular file takes no bytes without an error only when the disk is full.
      if (put == 0) return FailureOf(FailureKind::kWriteFailed, ENOSPC);
      done += static_cast<size_t>(put);
    }
    return Status::Ok();
  }

  Result<uint64_t> Size() override {
    struct stat status {};
    if (fstat(fd_.get(), &status) != 0) return ErrnoFailure(errno, FailureKind::kReadFailed);
    return static_cast<uint64_t>(status.st_size);
  }

 private:
  UniqueFd fd_;
};

Result<FileHandle> Adopt(UniqueFd fd) {
  FileHandle file(new (std::nothrow) PosixFile(std::move(fd)));
  if (!file) return FailureOf(FailureKind::kOutOfMemory);
  return file;
}

}  // namespace
}  // namespace tesvarov::platform::posix

namespace tesvarov::platform::os {

// No file is held against anyone here, whatever the share mode asked for:
// any number of readers read a file at once, and a writer renames its new
// file over one that readers hold, who go on reading the old one whole.
Result<FileHandle> OpenFileForReading(TextEncoding /*encoding*/, ShareMode /*share*/,
                                      const char* path) {
  posix::UniqueFd fd(open(path, O_RDONLY | O_CLOEXEC));
  if (!fd) return posix::ErrnoFailure(errno, FailureKind::kCannotOpen);
  struct stat status {};
  if (fstat(fd.get(), &status) != 0) return posix::ErrnoFailure(errno, FailureKind::kCannotOpen);
  if (S_ISDIR(status.st_mode)) return FailureOf(FailureKind::kIsFolder);
  return posix::Adopt(std::move(fd));
}

Result<FileHandle> CreateNewFileForWriting(TextEncoding /*encoding*/, const char* path) {
  posix::UniqueFd fd(open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (!fd) return posix::CreationFailure(errno);
  return posix::Adopt(std::move(fd));
}

Status MoveIntoPlace(TextEncoding /*encoding*/, const char* from, const char* to) {
  // An existing target must be one we may write to, as on Windows, where a
  // read-only file is not replaced; the new file takes over its permissions.
  // The check and the rename are separate steps, so a change of permissions
  // that comes in between is not seen. The rename itself is one step: a
  // reader opens the old file or the new one, never a part of either.
  posix::UniqueFd existing(open(to, O_WRONLY | O_CLOEXEC | O_NONBLOCK));
  if (!existing && errno != ENOENT) {
    return posix::ErrnoFailure(errno, FailureKind::kCannotReplace);
  }
  if (existing) {
    struct stat status {};
    const bool known = fstat(existing.get(), &status) == 0;
    existing.Reset();
    if (known && chmod(from, status.st_mode & 07777) != 0) {
      return posix::ErrnoFailure(errno, FailureKind::kCannotReplace);
    }
  }
  if (rename(from, to) != 0) return posix::ErrnoFailure(errno, FailureKind::kCannotReplace);
  return Status::Ok();
}

Status RemoveFile(TextEncoding /*encoding*/, const char* path) {
  // Removing a file writes to its folder.
  if (unlink(path) != 0) return posix::ErrnoFailure(errno, FailureKind::kWriteFailed);
  return Status::Ok();
}

Result<uint64_t> DescriptorSize(NativeDescriptor descriptor) {
  struct stat status {};
  if (fstat(descriptor, &status) != 0) return posix::ErrnoFailure(errno, FailureKind::kCannotOpen);
  if (S_ISDIR(status.st_mode)) return FailureOf(FailureKind::kIsFolder);
  return static_cast<uint64_t>(status.st_size);
}

Result<size_t> ReadDescriptorAt(NativeDescriptor descriptor, uint64_t offset,
                                std::span<uint8_t> buffer) {
  return posix::ReadFullyAt(descriptor, offset, buffer);
}

}  // namespace tesvarov::platform::os
