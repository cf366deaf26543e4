// The copies of resource bytes handed out by a module of our own reader:
// they stay valid, as a loader's would, until the module is released.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "formats/byte_block.h"
#include "formats/modules/bounded_file.h"
#include "platform/result.h"

namespace tesvarov::platform::modulefile {

class LoadedResources {
 public:
  LoadedResources() = default;
  LoadedResources(const LoadedResources&) = delete;
  LoadedResources& operator=(const LoadedResources&) = delete;
  // One node at a time: a chain of many copies must not recurse deeply.
  ~LoadedResources() {
    while (first_) first_ = std::move(first_->next);
  }

  // Reads `count` bytes from `offset` of the file and keeps them: kTruncated
  // when they are not all in the file, kTooLarge beyond 4 GiB, kOutOfMemory
  // when there is no memory for them, else the read's own failure.
  Result<std::span<const uint8_t>> ReadAndKeep(BoundedFile& file, uint64_t offset, uint64_t count);

 private:
  // Takes the bytes and answers where they live; an empty span when there
  // is no memory to keep them.
  std::span<const uint8_t> Keep(formats::ByteBlock bytes);

  struct Node {
    std::unique_ptr<Node> next;
    formats::ByteBlock bytes;
  };
  std::unique_ptr<Node> first_;
};

}  // namespace tesvarov::platform::modulefile
