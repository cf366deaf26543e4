#include "platform/win32/path_calls.h"

#include <string>

#include "platform/win32/system_paths.h"

namespace tesvarov::platform::win32 {
namespace {

// The wide path, or false with the reason set as the system's last error.
bool Widened(const char* path, std::wstring* wide) {
  Result<std::wstring> converted = WidePath(TextEncoding::kUtf8, path);
  if (!converted) {
    SetLastError(converted.failure().systemCode);
    return false;
  }
  *wide = std::move(*converted);
  return true;
}

}  // namespace

HANDLE CreateFileIn(TextEncoding encoding, const char* path, DWORD access, DWORD share,
                    DWORD disposition) {
  if (encoding == TextEncoding::kCodePage) {
    return CreateFileA(path, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  std::wstring wide;
  if (!Widened(path, &wide)) return INVALID_HANDLE_VALUE;
  return CreateFileW(wide.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                     nullptr);
}

HMODULE LoadModuleAsDataIn(TextEncoding encoding, const char* path) {
  if (encoding == TextEncoding::kCodePage) {
    return LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  }
  std::wstring wide;
  if (!Widened(path, &wide)) return nullptr;
  return LoadLibraryExW(wide.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
}

BOOL MoveFileReplacingIn(TextEncoding encoding, const char* from, const char* to) {
  if (encoding == TextEncoding::kCodePage) {
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING);
  }
  std::wstring wideFrom;
  std::wstring wideTo;
  if (!Widened(from, &wideFrom) || !Widened(to, &wideTo)) return FALSE;
  return MoveFileExW(wideFrom.c_str(), wideTo.c_str(), MOVEFILE_REPLACE_EXISTING);
}

BOOL DeleteFileIn(TextEncoding encoding, const char* path) {
  if (encoding == TextEncoding::kCodePage) return DeleteFileA(path);
  std::wstring wide;
  if (!Widened(path, &wide)) return FALSE;
  return DeleteFileW(wide.c_str());
}

DWORD FileAttributesIn(TextEncoding encoding, const char* path) {
  if (encoding == TextEncoding::kCodePage) return GetFileAttributesA(path);
  std::wstring wide;
  if (!Widened(path, &wide)) return INVALID_FILE_ATTRIBUTES;
  return GetFileAttributesW(wide.c_str());
}

}  // namespace tesvarov::platform::win32
