// Names of icons in a theme. The icon naming rules ask for lower-case ASCII
// letters, digits, "_", "-" and "." alone; a name is also a file name, so
// it can hold no separator and cannot be "." or "..".
#pragma once

#include <string>
#include <string_view>

namespace tesvarov::themes {

// Whether `name` can be an icon's name as given: not empty, at most 200
// bytes, of ASCII letters (either case), digits, "_", "-" and ".", not
// beginning with "." and not ending in ".png", ".svg" or ".xpm" (the lookup
// adds the ending itself).
bool IsIconName(std::string_view name);

// The icon name made from a source's path: its file name without the last
// extension (".exe", ".ico", ...), ASCII letters lowered; every run of other
// bytes (spaces, punctuation, any non-ASCII byte) becomes one "-"; "-" and
// "." trimmed from both ends; cut to 200 bytes. "program" when nothing is
// left. "C:/Games/Space Cadet/PINBALL.EXE" gives "pinball", "Far Manager
// 3.exe" gives "far-manager-3".
std::string IconNameOfPath(std::string_view path);

}  // namespace tesvarov::themes
