// The system's calls on paths, spelled in the caller's encoding: the ANSI
// calls for the code page, as the Windows program has always made them; the
// wide calls for UTF-8, through WidePath. Each answers as the system's call
// does, its code in GetLastError(), also when the path does not convert.
#pragma once

#include <windows.h>

#include "platform/text_encoding.h"

namespace tesvarov::platform::win32 {

HANDLE CreateFileIn(TextEncoding encoding, const char* path, DWORD access, DWORD share,
                    DWORD disposition);
// LoadLibraryEx with LOAD_LIBRARY_AS_DATAFILE.
HMODULE LoadModuleAsDataIn(TextEncoding encoding, const char* path);
// MoveFileEx with MOVEFILE_REPLACE_EXISTING.
BOOL MoveFileReplacingIn(TextEncoding encoding, const char* from, const char* to);
BOOL DeleteFileIn(TextEncoding encoding, const char* path);
DWORD FileAttributesIn(TextEncoding encoding, const char* path);

}  // namespace tesvarov::platform::win32
