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
platform::Status ReadIconImage(platform::Module& module, const formats::IconGroupEntry& entry,
                               uint64_t* budget, IconImage* image) {
  platform::Result<std::span<const uint8_t>> loaded = module.LoadResourceBytes(
      platform::ResourceType::kIcon, platform::ResourceName::FromId(entry.iconId));
  if (!loaded) return loaded.failure();
  const std::span<const uint8_t> bytes =
      loaded->first(ImageLength(module, *loaded, entry.byteCount));
  if (bytes.size() > *budget) return platform::FailureOf(platform::FailureKind::kTooLarge);
  *budget -= bytes.size();
  const auto byteCount = static_cast<uint32_t>(bytes.size());
  if (!image->bits.Allocate(byteCount)) {
    return platform::FailureOf(platform::FailureKind::kOutOfMemory);
  }
  if (byteCount > 0) std::memcpy(image->bits.data(), bytes.data(), byteCount);
  image->byteCount = byteCount;
  SetupIconImage(*image);
  return {};
}

}  // namespace

platform::Result<IconImageSetPtr> ReadModuleIconGroup(platform::Module& module,
                                                      const char* moduleName,
                                                      const platform::ResourceName& groupName) {
  const platform::Result<std::span<const uint8_t>> group =
      module.LoadResourceBytes(platform::ResourceType::kGroupIcon, groupName);
  if (!group) return group.failure();
  // A group that says more images than it holds gives those whose entries
  // it holds whole: the rest are not there to read.
  const std::optional<formats::IconGroupDirectory> directory =
      formats::IconGroupDirectory::Parse(formats::ByteView(*group));
  if (!directory) return platform::FailureOf(platform::FailureKind::kTruncated);
  const uint32_t imageCount = directory->heldCount();

  platform::Result<IconImageSetPtr> made = NewIconImageSet(imageCount);
  if (!made) return made.failure();
  IconImageSetPtr set = std::move(*made);
  StoreSourceName(set->moduleFileName, moduleName);
  uint64_t budget = kLargestGroupBytes;
  for (uint32_t i = 0; i < imageCount; ++i) {
    const std::optional<formats::IconGroupEntry> entry = directory->Entry(i);
    if (!entry) return platform::FailureOf(platform::FailureKind::kTruncated);
    if (const platform::Status read = ReadIconImage(module, *entry, &budget, &set->images[i]);
        !read) {
      return read.failure();
    }
  }
  return set;
}

platform::Result<IconImageSetPtr> ReadModuleIconGroup(const platform::Source& source,
                                                      const platform::ResourceName* groupName) {
  platform::Result<platform::ModuleHandle> module = source.OpenModule();
  if (!module) return module.failure();
  if (groupName == nullptr) return platform::FailureOf(platform::FailureKind::kNoSuchGroup);
  return ReadModuleIconGroup(**module, source.name().c_str(), *groupName);
}

}  // namespace tesvarov::iconengine
