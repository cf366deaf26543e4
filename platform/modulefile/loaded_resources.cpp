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

}  // namespace tesvarov::platform::modulefile
