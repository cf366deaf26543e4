#include "iconengine/module_icon_group_reader.h"

#include <cstring>
#include <span>

namespace tesvarov::iconengine {
namespace {

// Copies one RT_ICON resource into the image; its length is the resource's
// own size, whatever the group entry claims. `budget` is what the group may
// still take.
bool ReadIconImage(platform::Module& module, uint16_t iconId, uint64_t* budget, IconImage* image) {
  std::span<const uint8_t> bytes;
  if (!module.LoadResourceBytes(platform::ResourceType::kIcon,
                                platform::ResourceName::FromId(iconId), &bytes)) {
    return false;
  }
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
    if (!entry || !ReadIconImage(module, entry->iconId, &budget, &set->images[i])) return nullptr;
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
