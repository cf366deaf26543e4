#include "platform/os_calls.h"
#include "platform/posix/last_error.h"
#include "platform/posix/positioned_read.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

#include "platform/posix/unique_fd.h"

namespace tesvarov::platform::posix {
namespace {

thread_local int lastError = 0;

// Windows refuses a second open of a file held with share mode 0. Here every
// open of ours takes an exclusive advisory lock for as long as the file is
// open and fails at once when another holder has it. Advisory locks bind
// only processes that ask for them: a program that opens the file without
// flock (cat, an editor) is not stopped, and neither is a lock on NFS
// servers that ignore flock.
bool Lock(int fd, int kind) {
  if (flock(fd, kind | LOCK_NB) == 0) return true;
  RememberError(errno == EWOULDBLOCK ? EBUSY : errno);
  return false;
}

// Repeats `readSome` (given the bytes read so far) until `count` bytes
// came, the end was met, or it failed.
template <typename ReadSome>
bool ReadFully(uint32_t count, uint32_t* done, ReadSome readSome) {
  *done = 0;
  while (*done < count) {
    const ssize_t got = readSome(*done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      RememberError(errno);
      return false;
    }
    if (got == 0) break;
    *done += static_cast<uint32_t>(got);
  }
  return true;
}

class PosixFile final : public File {
 public:
  explicit PosixFile(UniqueFd fd) : fd_(std::move(fd)) {}

  bool Read(void* buffer, uint32_t count, uint32_t* done) override {
    auto* bytes = static_cast<unsigned char*>(buffer);
    return ReadFully(count, done, [&](uint32_t already) {
      return read(fd_.get(), bytes + already, count - already);
    });
  }

  bool Write(const void* buffer, uint32_t count, uint32_t* done) override {
    *done = 0;
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    while (*done < count) {
      ssize_t put = write(fd_.get(), bytes + *done, count - *done);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) {
        RememberError(put < 0 ? errno : ENOSPC);
        return false;
      }
      *done += static_cast<uint32_t>(put);
    }
    return true;
  }

  bool SeekFromBegin(int32_t distance) override {
    if (distance < 0) {
      RememberError(EINVAL);
      return false;
    }
    if (lseek(fd_.get(), distance, SEEK_SET) < 0) {
      RememberError(errno);
      return false;
    }
    return true;
  }

  bool Size(uint64_t* size) override {
    struct stat status {};
    if (fstat(fd_.get(), &status) != 0) {
      RememberError(errno);
      return false;
    }
    *size = static_cast<uint64_t>(status.st_size);
    return true;
  }

  bool ReadAt(uint64_t offset, void* buffer, uint32_t count, uint32_t* done) override {
    return ReadFullyAt(fd_.get(), offset, buffer, count, done);
  }

 private:
  UniqueFd fd_;
};

FileHandle Adopt(int fd, int lockKind = LOCK_EX) {
  if (fd < 0) {
    RememberError(errno);
    return nullptr;
  }
  UniqueFd owned(fd);
  if (!Lock(owned.get(), lockKind)) return nullptr;
  FileHandle file(new (std::nothrow) PosixFile(std::move(owned)));
  if (!file) RememberError(ENOMEM);
  return file;
}

}  // namespace

void RememberError(int error) { lastError = error; }

bool ReadFullyAt(int fd, uint64_t offset, void* buffer, uint32_t count, uint32_t* done) {
  auto* bytes = static_cast<unsigned char*>(buffer);
  return ReadFully(count, done, [&](uint32_t already) {
    return pread(fd, bytes + already, count - already, static_cast<off_t>(offset + already));
  });
}

}  // namespace tesvarov::platform::posix

namespace tesvarov::platform::os {
namespace {

FileHandle OpenExistingForReading(const char* path, int lockKind) {
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    struct stat status {};
    if (fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
      close(fd);
      posix::RememberError(EISDIR);
      return nullptr;
    }
  }
  return posix::Adopt(fd, lockKind);
}

}  // namespace

std::string LastErrorText() { return std::strerror(posix::lastError); }

FileHandle OpenFileForReading(const char* path) { return OpenExistingForReading(path, LOCK_EX); }

FileHandle OpenFileForSharedReading(const char* path) {
  return OpenExistingForReading(path, LOCK_SH);
}

FileHandle CreateNewFileForWriting(const char* path) {
  return posix::Adopt(open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
}

bool MoveIntoPlace(const char* from, const char* to) {
  // An existing target must be one we may write to, as on Windows, where a
  // read-only file is not replaced; the new file takes over its permissions.
  // A target that another process holds open under our lock is "in use".
  // The checks and the rename are separate steps, so a holder or a change
  // of permissions that comes in between is not seen.
  int existing = open(to, O_WRONLY | O_CLOEXEC | O_NONBLOCK);
  if (existing < 0 && errno != ENOENT) {
    posix::RememberError(errno);
    return false;
  }
  if (existing >= 0) {
    const bool free = flock(existing, LOCK_EX | LOCK_NB) == 0;
    struct stat status {};
    const bool known = fstat(existing, &status) == 0;
    close(existing);
    if (!free) {
      posix::RememberError(EBUSY);
      return false;
    }
    if (known && chmod(from, status.st_mode & 07777) != 0) {
      posix::RememberError(errno);
      return false;
    }
  }
  if (rename(from, to) != 0) {
    posix::RememberError(errno);
    return false;
  }
  return true;
}

bool RemoveFile(const char* path) {
  if (unlink(path) != 0) {
    posix::RememberError(errno);
    return false;
  }
  return true;
}

}  // namespace tesvarov::platform::os
