/*
 * Keeps copies of resource bytes in a chain of heap nodes, so every span handed out stays valid
 * until the object is destroyed. ReadAndKeep checks that the range lies in the file and fits 32
 * bits, then reads it into a new block. Keep pushes that block onto the chain.
 */
#include "formats/modules/loaded_resources.h"

#include <new>

namespace tesvarov::platform::modulefile {

std::span<const uint8_t> LoadedResources::Keep(formats::ByteBlock bytes) {
  std::unique_ptr<Node> node(new (std::nothrow) Node);
  if (!node) return {};
  node->bytes = std::move(bytes);
  // The new node takes the old chain as its next and becomes the head, leaving earlier nodes and
  // their spans untouched.
  node->next = std::move(first_);
  first_ = std::move(node);
  return first_->bytes.bytes();
}

Result<std::span<const uint8_t>> LoadedResources::ReadAndKeep(BoundedFile& file, uint64_t offset,
                                                              uint64_t count) {
  if (!file.Holds(offset, count)) return FailureOf(FailureKind::kTruncated);
  // Blocks are sized in 32 bits, so this check must come before the cast below.
  if (count > UINT32_MAX) return FailureOf(FailureKind::kTooLarge);
  formats::ByteBlock data;
  if (!data.Allocate(static_cast<uint32_t>(count))) return FailureOf(FailureKind::kOutOfMemory);
  if (Status read = file.ReadExactlyAt(offset, data.bytes()); !read) return read.failure();
  const std::span<const uint8_t> kept = Keep(std::move(data));
  if (kept.data() == nullptr) return FailureOf(FailureKind::kOutOfMemory);
  return kept;
}

}  // namespace tesvarov::platform::modulefile
