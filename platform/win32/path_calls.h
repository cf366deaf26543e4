// The system's calls on paths, spelled in the caller's encoding: the ANSI
// calls for the code page, as the Windows program has always made them; the
// wide calls for UTF-8, through WidePath. A path is spelled for them first,
// and a path that does not convert fails there, as a Result; each call then
// answers as the system's call does, its code in GetLastError().
#pragma once

#include <windows.h>

#include <string>
#include <utility>

#include "platform/result.h"
#include "platform/text_encoding.h"

namespace tesvarov::platform::win32 {

// A path as the calls of its encoding take it: the caller's own bytes for
// the ANSI calls (borrowed, so it lives no longer than they do), the path
// converted by WidePath for the wide calls.
class SpelledPath {
 public:
  // WidePath's failure when UTF-8 does not convert.
  static Result<SpelledPath> Of(TextEncoding encoding, const char* path);

  // The code page's bytes, or null when the path is wide.
  const char* narrow() const { return narrow_; }
  const wchar_t* wide() const { return wide_.c_str(); }

 private:
  explicit SpelledPath(const char* narrow) : narrow_(narrow) {}
  explicit SpelledPath(std::wstring wide) : wide_(std::move(wide)) {}

  const char* narrow_ = nullptr;
  std::wstring wide_;
};

HANDLE CreateFileIn(const SpelledPath& path, DWORD access, DWORD share, DWORD disposition);
// LoadLibraryEx with LOAD_LIBRARY_AS_DATAFILE.
HMODULE LoadModuleAsDataIn(const SpelledPath& path);
// MoveFileEx with MOVEFILE_REPLACE_EXISTING; both paths in one encoding.
BOOL MoveFileReplacingIn(const SpelledPath& from, const SpelledPath& to);
BOOL DeleteFileIn(const SpelledPath& path);
DWORD FileAttributesIn(const SpelledPath& path);

}  // namespace tesvarov::platform::win32
