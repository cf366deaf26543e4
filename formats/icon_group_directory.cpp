/*
 * Parses an icon group directory without trusting its stated count. Parse caps the usable entries
 * at the number the bytes hold whole, and Entry decodes one entry by index, only below that cap.
 */
#include "formats/icon_group_directory.h"

namespace tesvarov::formats {

std::optional<IconGroupDirectory> IconGroupDirectory::Parse(ByteView group) {
  const std::optional<uint16_t> stated = group.Le16(4);
  if (!stated || group.size() < kGroupHeaderSize) return std::nullopt;
  // Only whole entries count: 40 bytes give (40 − 6) / 14 = 2, so a stated count of 5 gives
  // heldCount 2 and isWhole false.
  const uint64_t held = (group.size() - kGroupHeaderSize) / kGroupEntrySize;
  const uint32_t usable = held < *stated ? static_cast<uint32_t>(held) : *stated;
  return IconGroupDirectory(group, *stated, usable);
}

std::optional<IconGroupEntry> IconGroupDirectory::Entry(uint32_t index) const {
  // Below heldCount, Parse's cap already keeps the entry inside group_, so the fields' value_or(0)
  // never takes effect.
  if (index >= heldCount_) return std::nullopt;
  const std::optional<ByteView> bytes =
      group_.Sub(kGroupHeaderSize + uint64_t{index} * kGroupEntrySize, kGroupEntrySize);
  if (!bytes) return std::nullopt;
  IconGroupEntry entry;
  entry.width = bytes->U8(0).value_or(0);
  entry.height = bytes->U8(1).value_or(0);
  entry.colourCount = bytes->U8(2).value_or(0);
  entry.planes = bytes->Le16(4).value_or(0);
  entry.bitCount = bytes->Le16(6).value_or(0);
  entry.byteCount = bytes->Le32(8).value_or(0);
  entry.iconId = bytes->Le16(12).value_or(0);
  return entry;
}

}  // namespace tesvarov::formats
