/*
 * Tells what a path is, lists a folder, makes a folder and stamps a folder's write time, all
 * through the wide calls. Each function first turns the caller's path into UTF-16 with WidePath.
 * When a call fails, its GetLastError() goes through SystemFailure with the kind of that step.
 * Listing walks FindFirstFileW and FindNextFileW under a UniqueSearch, which closes the search on
 * any return.
 */
#include <windows.h>

#include <string>

#include "platform/os_calls.h"
#include "platform/win32/owned_handles.h"
#include "platform/win32/system_failure.h"
#include "platform/win32/system_paths.h"
#include "platform/win32/unique_handle.h"

namespace tesvarov::platform::os {
namespace {

// FindFirstFileW fails with INVALID_HANDLE_VALUE, not null.
struct ClosedSearch : win32::ReleasedBy<HANDLE, &FindClose> {
  static Handle None() { return INVALID_HANDLE_VALUE; }
};
using UniqueSearch = win32::UniqueHandle<ClosedSearch>;

// Symbolic links and junctions lead elsewhere; other reparse points (files
// kept in the cloud, deduplicated files) are the entries they look like.
bool LeadsElsewhere(const WIN32_FIND_DATAW& found) {
  // For a reparse point, dwReserved0 holds its reparse tag, and the tag is read only when the
  // attribute bit marks one.
  return (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
         (found.dwReserved0 == IO_REPARSE_TAG_SYMLINK ||
          found.dwReserved0 == IO_REPARSE_TAG_MOUNT_POINT);
}

PathKind KindOf(const WIN32_FIND_DATAW& found) {
  // Checked first: a junction also carries the directory bit and would otherwise count as a
  // folder.
  if (LeadsElsewhere(found)) return PathKind::kLink;
  if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return PathKind::kFolder;
  if ((found.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) != 0) return PathKind::kOther;
  return PathKind::kFile;
}

bool IsDotName(const wchar_t* name) {
  return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

}  // namespace

Result<PathKind> KindOfPath(TextEncoding encoding, const char* path) {
  Result<std::wstring> wide = win32::WidePath(encoding, path);
  if (!wide) return wide.failure();
  const DWORD attributes = GetFileAttributesW(wide->c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    return win32::SystemFailure(GetLastError(), FailureKind::kCannotOpen);
  }
  // No reparse tag is read here, so this never answers kLink, and a junction counts as kFolder.
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return PathKind::kFolder;
  if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) return PathKind::kOther;
  return PathKind::kFile;
}

Result<FolderListing> ReadFolder(TextEncoding encoding, const char* path) {
  std::string pattern = path;
  // "C:\data" and "C:\data\" both become the pattern "C:\data\*"; an empty path gives "*", the
  // current folder.
  if (!pattern.empty() && pattern.back() != '\\' && pattern.back() != '/') pattern += '\\';
  pattern += '*';
  Result<std::wstring> wide = win32::WidePath(encoding, pattern.c_str());
  if (!wide) return wide.failure();
  WIN32_FIND_DATAW found{};
  // The plain search: its faster forms (FindExInfoBasic, large fetches) are
  // Windows 7's, and the command runs on Vista.
  const UniqueSearch search(FindFirstFileW(wide->c_str(), &found));
  FolderListing listing;
  if (!search) {
    const DWORD code = GetLastError();
    // A folder with nothing in it, not even "." (a drive's root).
    if (code == ERROR_FILE_NOT_FOUND) return listing;
    return win32::SystemFailure(code, FailureKind::kCannotOpen);
  }
  do {
    // A continue in a do-while still goes through the FindNextFileW condition, so skipping a dot
    // name advances the search.
    if (IsDotName(found.cFileName)) continue;
    Result<std::string> name = win32::TextFromWide(encoding, found.cFileName);
    if (name) {
      listing.entries.push_back(FolderEntry{std::move(*name), KindOf(found)});
    } else {
      // A name the caller's encoding cannot spell is counted, not listed, since no path in that
      // encoding could reach it.
      ++listing.unspelled;
    }
  } while (FindNextFileW(search.Get(), &found));
  // The loop ends only when FindNextFileW fails. ERROR_NO_MORE_FILES is the normal end, and any
  // other code is a failed read.
  const DWORD code = GetLastError();
  if (code != ERROR_NO_MORE_FILES) return win32::SystemFailure(code, FailureKind::kReadFailed);
  return listing;
}

Status MakeFolder(TextEncoding encoding, const char* path) {
  Result<std::wstring> wide = win32::WidePath(encoding, path);
  if (!wide) return wide.failure();
  if (CreateDirectoryW(wide->c_str(), nullptr)) return Status::Ok();
  const DWORD code = GetLastError();
  if (code == ERROR_ALREADY_EXISTS) return FailureOf(FailureKind::kAlreadyExists, code);
  return win32::SystemFailure(code, FailureKind::kCannotCreate);
}

Status TouchFolder(TextEncoding encoding, const char* path) {
  Result<std::wstring> wide = win32::WidePath(encoding, path);
  if (!wide) return wide.failure();
  // A folder opens only with FILE_FLAG_BACKUP_SEMANTICS.
  const win32::UniqueFile folder(CreateFileW(
      wide->c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!folder) return win32::SystemFailure(GetLastError(), FailureKind::kCannotOpen);
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  // Only the last-write time changes; the null creation and access times are left as they were.
  if (!SetFileTime(folder.Get(), nullptr, nullptr, &now)) {
    return win32::SystemFailure(GetLastError(), FailureKind::kWriteFailed);
  }
  return Status::Ok();
}

}  // namespace tesvarov::platform::os
