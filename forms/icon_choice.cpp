/*
 * Reads an icon group resource into entries, picks one entry per size and turns that entry's icon
 * image into an HICON. Malformed or missing data at any step yields empty entries or a null icon
 * rather than a partial result.
 */
#include "forms/icon_choice.h"

#include "formats/icon_group_directory.h"

namespace tesvarov::forms {
namespace {

std::span<const uint8_t> ResourceBytes(HMODULE module, LPCSTR name, LPCSTR type) {
  HRSRC found = FindResourceA(module, name, type);
  if (found == nullptr) return {};
  HGLOBAL loaded = LoadResource(module, found);
  const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (data == nullptr) return {};
  // The span points into the module's loaded resource and stays valid while the module stays
  // loaded.
  return {static_cast<const uint8_t*>(data), SizeofResource(module, found)};
}

}  // namespace

std::vector<IconDirectoryEntry> ParseIconGroup(std::span<const uint8_t> group) {
  const std::optional<formats::IconGroupDirectory> directory =
      formats::IconGroupDirectory::Parse(formats::ByteView(group));
  if (!directory || !directory->isWhole()) return {};
  std::vector<IconDirectoryEntry> entries;
  for (uint32_t index = 0; index < directory->heldCount(); ++index) {
    const std::optional<formats::IconGroupEntry> stored = directory->Entry(index);
    if (!stored) return {};
    IconDirectoryEntry entry;
    // A stored width of 0 means 256. A colour count of 0 is derived from the bit depth: 8 bits
    // give 256 colours, and 24 or 32 bits give 1 << 24.
    entry.width = stored->width == 0 ? 256 : stored->width;
    entry.colourCount = stored->colourCount;
    if (entry.colourCount == 0) {
      entry.colourCount = stored->bitCount >= 24 ? 1 << 24 : 1 << stored->bitCount;
    }
    entry.resourceId = stored->iconId;
    entries.push_back(entry);
  }
  return entries;
}

int ChooseIconEntry(std::span<const IconDirectoryEntry> entries, int32_t width) {
  for (size_t index = 0; index < entries.size(); ++index) {
    if (entries[index].width == width && entries[index].colourCount >= 16) {
      return static_cast<int>(index);
    }
  }
  // With no match the last entry wins; an empty list gives -1, which the caller turns into a null
  // icon.
  return static_cast<int>(entries.size()) - 1;
}

HICON LoadWindowIcon(HMODULE module, WORD group, int32_t width) {
  const std::vector<IconDirectoryEntry> entries =
      ParseIconGroup(ResourceBytes(module, MAKEINTRESOURCEA(group), MAKEINTRESOURCEA(14)));
  const int chosen = ChooseIconEntry(entries, width);
  if (chosen < 0) return nullptr;
  const std::span<const uint8_t> image =
      ResourceBytes(module, MAKEINTRESOURCEA(entries[static_cast<size_t>(chosen)].resourceId),
                    MAKEINTRESOURCEA(3));
  if (image.empty()) return nullptr;
  // The icon is created square at the requested width, for example 16 by 16 for the small icon.
  return CreateIconFromResourceEx(const_cast<PBYTE>(image.data()), static_cast<DWORD>(image.size()),
                                  TRUE, 0x00030000, width, width, LR_DEFAULTCOLOR);
}

}  // namespace tesvarov::forms
