// Names taken from paths, searched character by character in the ANSI code
// page (a trail byte that looks like "\" or "." is never a separator).
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace tesvarov::shell {

// The part after the last backslash; the whole path when it has none.
std::string FileBaseName(std::string_view path, UINT codePage = CP_ACP);
// The part before the last dot; empty without a dot or with one at the start.
std::string FileStem(std::string_view fileName, UINT codePage = CP_ACP);

}  // namespace tesvarov::shell
