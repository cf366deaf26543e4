// The window icons of a definition, taken from an icon group of the program
// file: for each size the first image of the group's directory whose entry
// gives that width with 16 colours or more, else the group's last image.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <vector>

namespace tesvarov::forms {

struct IconDirectoryEntry {
  int32_t width;        // 0 in the directory means 256
  int32_t colourCount;  // from the colour count, or the bit depth when that is 0
  WORD resourceId;      // the RT_ICON that holds the image
};

// The entries of an RT_GROUP_ICON resource; empty when it is malformed.
std::vector<IconDirectoryEntry> ParseIconGroup(std::span<const uint8_t> group);
// Index of the chosen entry, or -1 for an empty directory.
int ChooseIconEntry(std::span<const IconDirectoryEntry> entries, int32_t width);

// The program's icon for `width` (32 large, 16 small) from the group, or
// null when the group or the image is missing.
HICON LoadWindowIcon(HMODULE module, WORD group, int32_t width);

}  // namespace tesvarov::forms
