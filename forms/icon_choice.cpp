#include "forms/icon_choice.h"

namespace tesvarov::forms {
namespace {

constexpr size_t kGroupHeaderBytes = 6;
constexpr size_t kGroupEntryBytes = 14;

uint16_t Le16(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

std::span<const uint8_t> ResourceBytes(HMODULE module, LPCSTR name, LPCSTR type) {
  HRSRC found = FindResourceA(module, name, type);
  if (found == nullptr) return {};
  HGLOBAL loaded = LoadResource(module, found);
  const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (data == nullptr) return {};
  return {static_cast<const uint8_t*>(data), SizeofResource(module, found)};
}

}  // namespace

std::vector<IconDirectoryEntry> ParseIconGroup(std::span<const uint8_t> group) {
  if (group.size() < kGroupHeaderBytes) return {};
  const size_t count = Le16(group, 4);
  if (group.size() < kGroupHeaderBytes + count * kGroupEntryBytes) return {};
  std::vector<IconDirectoryEntry> entries;
  for (size_t index = 0; index < count; ++index) {
    const size_t at = kGroupHeaderBytes + index * kGroupEntryBytes;
    IconDirectoryEntry entry;
    entry.width = group[at] == 0 ? 256 : group[at];
    const uint16_t bitCount = Le16(group, at + 6);
    entry.colourCount = group[at + 2];
    if (entry.colourCount == 0) entry.colourCount = bitCount >= 24 ? 1 << 24 : 1 << bitCount;
    entry.resourceId = Le16(group, at + 12);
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
  return CreateIconFromResourceEx(const_cast<PBYTE>(image.data()), static_cast<DWORD>(image.size()),
                                  TRUE, 0x00030000, width, width, LR_DEFAULTCOLOR);
}

}  // namespace tesvarov::forms
