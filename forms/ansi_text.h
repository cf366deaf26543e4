// Searching byte strings of an ANSI code page character by character, so
// that the second byte of a double-byte character never counts as a match.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace tesvarov::forms {

// The 1-based position of the last `separator` starting a character of
// `text`, or -1. Lead bytes are those of `codePage` (CP_ACP: the system's).
int FindLastSeparator(std::string_view text, char separator, UINT codePage = CP_ACP);

// The directory of a module path: everything before its last backslash, so
// "C:" for a program in the root of drive C; empty without a backslash.
std::string DirectoryOfPath(std::string_view path, UINT codePage = CP_ACP);

}  // namespace tesvarov::forms
