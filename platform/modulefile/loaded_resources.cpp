#include "platform/modulefile/loaded_resources.h"

#include <new>

namespace tesvarov::platform::modulefile {

std::span<const uint8_t> LoadedResources::Keep(std::unique_ptr<uint8_t[]> bytes, uint32_t count) {
  std::unique_ptr<Node> node(new (std::nothrow) Node);
  if (!node) return {};
  node->bytes = std::move(bytes);
  node->next = std::move(first_);
  first_ = std::move(node);
  return {first_->bytes.get(), count};
}

bool LoadedResources::ReadAndKeep(BoundedFile& file, uint64_t offset, uint64_t count,
                                  std::span<const uint8_t>* bytes) {
  if (!file.Holds(offset, count) || count > UINT32_MAX) return false;
  const auto size = static_cast<uint32_t>(count);
  std::unique_ptr<uint8_t[]> data = NewBytes(size);
  if (!data || !file.ReadExactlyAt(offset, data.get(), size)) return false;
  const std::span<const uint8_t> kept = Keep(std::move(data), size);
  if (kept.data() == nullptr) return false;
  *bytes = kept;
  return true;
}

}  // namespace tesvarov::platform::modulefile
