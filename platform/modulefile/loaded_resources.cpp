/*
 * Keeps loaded resource bytes alive in a singly linked list owned by LoadedResources, so each
 * returned span stays valid while the list exists. ReadAndKeep reads a bounded range from the file
 * into a new block and hands it to Keep.
 */
#include "platform/modulefile/loaded_resources.h"

#include <new>

namespace tesvarov::platform::modulefile {

// Each block is pushed onto the front of the list; the span is taken from the node, which stays
// where it is on the heap. An empty span means the node could not be allocated.
std::span<const uint8_t> LoadedResources::Keep(formats::ByteBlock bytes) {
  std::unique_ptr<Node> node(new (std::nothrow) Node);
  if (!node) return {};
  node->bytes = std::move(bytes);
  node->next = std::move(first_);
  first_ = std::move(node);
  return first_->bytes.bytes();
}

bool LoadedResources::ReadAndKeep(BoundedFile& file, uint64_t offset, uint64_t count,
                                  std::span<const uint8_t>* bytes) {
  // The count must fit 32 bits, because ReadExactlyAt takes a 32-bit count.
  if (!file.Holds(offset, count) || count > UINT32_MAX) return false;
  const auto size = static_cast<uint32_t>(count);
  formats::ByteBlock data;
  if (!data.Allocate(size) || !file.ReadExactlyAt(offset, data.data(), size)) return false;
  const std::span<const uint8_t> kept = Keep(std::move(data));
  // A null span from Keep means allocation failed, and then nothing is returned.
  if (kept.data() == nullptr) return false;
  *bytes = kept;
  return true;
}

}  // namespace tesvarov::platform::modulefile
