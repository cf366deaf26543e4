#include "iconengine/module_icon_group_reader.h"

#include <cstring>
#include <span>

#include "formats/dib_layout.h"

namespace tesvarov::iconengine {
namespace {

constexpr uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint64_t kPngChunkOverhead = 12;  // length, type and CRC

// Whether `bytes` hold a whole PNG: its chunks up to and with IEND.
bool HoldsWholePng(formats::ByteView bytes) {
  uint64_t at = sizeof kPngSignature;
  while (const std::optional<uint32_t> length = bytes.Be32(at)) {
    const uint64_t end = at + kPngChunkOverhead + *length;
    if (!bytes.Holds(at, kPngChunkOverhead + uint64_t{*length})) return false;
    if (bytes.Matches(at + 4, "IEND")) return true;
    at = end;
  }
  return false;
}

// Whether `bytes` hold a whole icon DIB: header, colour table, XOR rows and
// AND rows, as its header describes them.
bool HoldsWholeDib(formats::ByteView bytes) {
  const formats::BitmapInfoHeader header = formats::ReadBitmapInfoHeader(bytes);
  if (bytes.size() < formats::kBitmapInfoHeaderSize ||
      header.biSize < formats::kBitmapInfoHeaderSize || header.biHeight < 0) {
    return false;
  }
  const std::optional<uint32_t> xorRow =
      formats::DibRowBytes(uint32_t{header.biBitCount} * header.biPlanes, header.biWidth);
  const std::optional<uint32_t> andRow = formats::DibRowBytes(1, header.biWidth);
  if (!xorRow || !andRow) return false;
  const uint64_t rows = static_cast<uint32_t>(header.biHeight) / 2;
  return formats::DibXorBits(header) + (uint64_t{*xorRow} + *andRow) * rows <= bytes.size();
}

// An NE module's resource lengths are whole alignment units, so an image
// read from one ends in up to (alignment - 1) bytes of padding. The group
// entry's byte count is taken instead when it is smaller and still holds the
// whole image. Elsewhere the resource's own size wins, whatever the entry says.
size_t ImageLength(const platform::Module& module, std::span<const uint8_t> bytes,
                   uint32_t entryByteCount) {
  if (!module.CountsInAlignmentUnits() || entryByteCount >= bytes.size()) return bytes.size();
  const formats::ByteView counted(bytes.first(entryByteCount));
  const bool whole = counted.Matches(0, std::span<const uint8_t>(kPngSignature))
                         ? HoldsWholePng(counted)
                         : HoldsWholeDib(counted);
  return whole ? entryByteCount : bytes.size();
}

// Copies one RT_ICON resource into the image, at the length ImageLength
// gives. `budget` is what the group may still take.
bool ReadIconImage(platform::Module& module, const formats::IconGroupEntry& entry, uint64_t* budget,
                   IconImage* image) {
  std::span<const uint8_t> bytes;
  if (!module.LoadResourceBytes(platform::ResourceType::kIcon,
                                platform::ResourceName::FromId(entry.iconId), &bytes)) {
    return false;
  }
  bytes = bytes.first(ImageLength(module, bytes, entry.byteCount));
  if (bytes.size() > *budget) return false;
  *budget -= bytes.size();
  const auto byteCount = static_cast<uint32_t>(bytes.size());
  if (!image->bits.Allocate(byteCount)) return false;
  if (byteCount > 0) std::memcpy(image->bits.data(), bytes.data(), byteCount);
  image->byteCount = byteCount;
  return SetupIconImage(image) != 0;
}

}  // namespace

IconImageSetPtr ReadModuleIconGroup(platform::Module& module, const char* modulePath,
                                    const platform::ResourceName& groupName) {
  std::span<const uint8_t> group;
  if (!module.LoadResourceBytes(platform::ResourceType::kGroupIcon, groupName, &group)) {
    return nullptr;
  }
  // A group that says more images than it holds gives those whose entries
  // it holds whole: the rest are not there to read.
  const std::optional<formats::IconGroupDirectory> directory =
      formats::IconGroupDirectory::Parse(formats::ByteView(group));
  if (!directory) return nullptr;
  const uint32_t imageCount = directory->heldCount();

  IconImageSetPtr set = NewIconImageSet(imageCount);
  if (!set) return nullptr;
  StoreSourceName(set->moduleFileName, modulePath);
  uint64_t budget = kLargestGroupBytes;
  for (uint32_t i = 0; i < imageCount; ++i) {
    const std::optional<formats::IconGroupEntry> entry = directory->Entry(i);
    if (!entry || !ReadIconImage(module, *entry, &budget, &set->images[i])) return nullptr;
  }
  return set;
}

IconImageSetPtr ReadModuleIconGroup(const char* modulePath,
                                    const platform::ResourceName* groupName) {
  platform::ModuleHandle module = platform::CurrentPlatform().OpenModuleAsData(modulePath);
  if (!module || groupName == nullptr) return nullptr;
  return ReadModuleIconGroup(*module, modulePath, *groupName);
}

}  // namespace tesvarov::iconengine
