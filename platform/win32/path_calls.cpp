/*
 * Turns a caller's path into the form its matching system call takes, then makes the ANSI or the
 * wide variant of that call. SpelledPath::Of runs first. Each wrapper then checks narrow() to pick
 * the variant, so a code-page path never passes through WidePath and a UTF-8 path never reaches an
 * ANSI call.
 */
#include "platform/win32/path_calls.h"

#include <utility>

#include "platform/win32/system_paths.h"

namespace tesvarov::platform::win32 {

Result<SpelledPath> SpelledPath::Of(TextEncoding encoding, const char* path) {
  if (encoding == TextEncoding::kCodePage) return SpelledPath(path);
  Result<std::wstring> wide = WidePath(TextEncoding::kUtf8, path);
  if (!wide) return wide.failure();
  return SpelledPath(std::move(*wide));
}

HANDLE CreateFileIn(const SpelledPath& path, DWORD access, DWORD share, DWORD disposition) {
  if (path.narrow() != nullptr) {
    return CreateFileA(path.narrow(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
  }
  return CreateFileW(path.wide(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                     nullptr);
}

HMODULE LoadModuleAsDataIn(const SpelledPath& path) {
  if (path.narrow() != nullptr) {
    return LoadLibraryExA(path.narrow(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  }
  return LoadLibraryExW(path.wide(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
}

BOOL MoveFileReplacingIn(const SpelledPath& from, const SpelledPath& to) {
  // The variant follows `from` alone, so both paths must come from Of with the same encoding.
  if (from.narrow() != nullptr) {
    return MoveFileExA(from.narrow(), to.narrow(), MOVEFILE_REPLACE_EXISTING);
  }
  return MoveFileExW(from.wide(), to.wide(), MOVEFILE_REPLACE_EXISTING);
}

BOOL DeleteFileIn(const SpelledPath& path) {
  if (path.narrow() != nullptr) return DeleteFileA(path.narrow());
  return DeleteFileW(path.wide());
}

DWORD FileAttributesIn(const SpelledPath& path) {
  if (path.narrow() != nullptr) return GetFileAttributesA(path.narrow());
  return GetFileAttributesW(path.wide());
}

}  // namespace tesvarov::platform::win32
