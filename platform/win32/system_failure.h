// The failure for a GetLastError() code, made at the call that gave it:
// the kinds that name a cause of their own where the code is one of theirs,
// else the kind of the call that failed. The code is kept as the system's.
#pragma once

#include <windows.h>

#include "platform/failure.h"
#include "platform/win32/path_calls.h"

namespace tesvarov::platform::win32 {

inline Failure SystemFailure(DWORD code, FailureKind callKind) {
  FailureKind kind = callKind;
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      kind = FailureKind::kNotFound;
      break;
    case ERROR_ACCESS_DENIED:
      kind = FailureKind::kAccessDenied;
      break;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      kind = FailureKind::kInUse;
      break;
    case ERROR_NO_UNICODE_TRANSLATION:
      kind = FailureKind::kNotFound;
      break;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      kind = FailureKind::kOutOfMemory;
      break;
    default:
      break;
  }
  return FailureOf(kind, code);
}

// The same for a call that named `path`. Windows refuses to open a folder
// as a file with ERROR_ACCESS_DENIED, the code of a true refusal too: the
// path's attributes tell the two apart.
inline Failure PathFailure(DWORD code, const SpelledPath& path, FailureKind callKind) {
  if (code == ERROR_ACCESS_DENIED) {
    const DWORD attributes = FileAttributesIn(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      return FailureOf(FailureKind::kIsFolder, code);
    }
  }
  return SystemFailure(code, callKind);
}

}  // namespace tesvarov::platform::win32
