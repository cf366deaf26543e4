// The failure for an errno, made at the call that gave it: the kinds that
// name a cause of their own where the errno is one of theirs, else the
// kind of the call that failed. The errno is kept as the system's code.
#pragma once

#include <cerrno>
#include <cstdint>

#include "platform/failure.h"

namespace tesvarov::platform::posix {

inline Failure ErrnoFailure(int error, FailureKind callKind) {
  FailureKind kind = callKind;
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      kind = FailureKind::kNotFound;
      break;
    case EACCES:
    case EPERM:
      kind = FailureKind::kAccessDenied;
      break;
    case EISDIR:
      kind = FailureKind::kIsFolder;
      break;
    case ENOMEM:
      kind = FailureKind::kOutOfMemory;
      break;
    default:
      break;
  }
  return FailureOf(kind, static_cast<uint32_t>(error));
}

// A new file that cannot be made is kCannotCreate whatever the folder's
// trouble (missing, read-only, full); the errno tells which.
inline Failure CreationFailure(int error) {
  if (error == EEXIST) return FailureOf(FailureKind::kAlreadyExists, static_cast<uint32_t>(error));
  if (error == ENOMEM) return FailureOf(FailureKind::kOutOfMemory, static_cast<uint32_t>(error));
  return FailureOf(FailureKind::kCannotCreate, static_cast<uint32_t>(error));
}

}  // namespace tesvarov::platform::posix
