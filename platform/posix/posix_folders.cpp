/*
 * Answers what lies at a path, lists a folder's entries with the kind of each, and makes or
 * touches folders, turning each errno into a Failure of the kind the caller asks about. KindOfMode
 * maps a stat mode to a PathKind for both KindOfPath and ReadFolder.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>

#include "platform/os_calls.h"
#include "platform/posix/errno_failure.h"

namespace tesvarov::platform::os {
namespace {

// Lets the unique_ptr close the DIR stream on every way out of ReadFolder, a failed read included.
struct FolderCloser {
  void operator()(DIR* folder) const { (void)closedir(folder); }
};
using UniqueFolder = std::unique_ptr<DIR, FolderCloser>;

PathKind KindOfMode(mode_t mode) {
  // Checked first, though only ReadFolder's fstatat without following ever gives a link mode; stat
  // in KindOfPath follows links, so it never answers kLink.
  if (S_ISLNK(mode)) return PathKind::kLink;
  if (S_ISDIR(mode)) return PathKind::kFolder;
  if (S_ISREG(mode)) return PathKind::kFile;
  return PathKind::kOther;
}

}  // namespace

Result<PathKind> KindOfPath(TextEncoding /*encoding*/, const char* path) {
  struct stat status {};
  if (stat(path, &status) != 0) return posix::ErrnoFailure(errno, FailureKind::kCannotOpen);
  return KindOfMode(status.st_mode);
}

Result<FolderListing> ReadFolder(TextEncoding /*encoding*/, const char* path) {
  const UniqueFolder folder(opendir(path));
  if (!folder) return posix::ErrnoFailure(errno, FailureKind::kCannotOpen);
  FolderListing listing;
  for (;;) {
    // readdir answers null both at the end and on failure; only errno cleared before the call
    // tells the two apart.
    errno = 0;
    const dirent* entry = readdir(folder.get());
    if (entry == nullptr) {
      if (errno != 0) return posix::ErrnoFailure(errno, FailureKind::kReadFailed);
      return listing;
    }
    const std::string name = entry->d_name;
    // The folder itself and its parent are left out of the listing.
    if (name == "." || name == "..") continue;
    // The entry itself, not what a link leads to.
    struct stat status {};
    // An entry whose fstatat fails is listed as kOther instead of failing the whole listing.
    const PathKind kind =
        fstatat(dirfd(folder.get()), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0
            ? KindOfMode(status.st_mode)
            : PathKind::kOther;
    listing.entries.push_back({name, kind});
  }
}

Status MakeFolder(TextEncoding /*encoding*/, const char* path) {
  // The process umask narrows 0777.
  if (mkdir(path, 0777) == 0) return Status::Ok();
  // Any existing path, a folder or not, is reported as kAlreadyExists.
  if (errno == EEXIST) return FailureOf(FailureKind::kAlreadyExists, EEXIST);
  return posix::ErrnoFailure(errno, FailureKind::kCannotCreate);
}

Status TouchFolder(TextEncoding /*encoding*/, const char* path) {
  // Both times now; the folder itself, not what a link there names.
  if (utimensat(AT_FDCWD, path, nullptr, 0) == 0) return Status::Ok();
  return posix::ErrnoFailure(errno, FailureKind::kWriteFailed);
}

}  // namespace tesvarov::platform::os
