// The directory of an icon group resource (RT_GROUP_ICON), little-endian: a
// 6-byte header (reserved, type, image count) and one 14-byte entry per
// image, whose last field names the image's RT_ICON resource.
#pragma once

#include <cstdint>
#include <optional>

#include "formats/byte_view.h"

namespace tesvarov::formats {

inline constexpr uint32_t kGroupHeaderSize = 6;
inline constexpr uint32_t kGroupEntrySize = 14;

struct IconGroupEntry {
  uint8_t width = 0;   // 0 stands for 256
  uint8_t height = 0;  // 0 stands for 256
  uint8_t colourCount = 0;
  uint16_t planes = 0;
  uint16_t bitCount = 0;
  uint32_t byteCount = 0;  // what the group says; the RT_ICON's own size may differ
  uint16_t iconId = 0;
};

class IconGroupDirectory {
 public:
  // None when the bytes are too few for the header.
  static std::optional<IconGroupDirectory> Parse(ByteView group);

  // The image count that the header states.
  uint16_t statedCount() const { return statedCount_; }
  // The entries the resource holds whole: never more than it states.
  uint32_t heldCount() const { return heldCount_; }
  // True when every stated entry is there.
  bool isWhole() const { return heldCount_ == statedCount_; }
  // Entry `index` below heldCount(), else none.
  std::optional<IconGroupEntry> Entry(uint32_t index) const;

 private:
  explicit IconGroupDirectory(ByteView group, uint16_t statedCount, uint32_t heldCount)
      : group_(group), statedCount_(statedCount), heldCount_(heldCount) {}

  ByteView group_;
  uint16_t statedCount_ = 0;
  uint32_t heldCount_ = 0;
};

}  // namespace tesvarov::formats
