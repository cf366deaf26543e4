#include "platform/modulefile/bounded_file.h"

#include <new>

namespace tesvarov::platform::modulefile {

bool BoundedFile::ReadExactlyAt(uint64_t offset, void* buffer, uint32_t count) {
  if (!Holds(offset, count)) return false;
  uint32_t done = 0;
  return file_->ReadAt(offset, buffer, count, &done) && done == count;
}

std::unique_ptr<uint8_t[]> NewBytes(uint32_t count) {
  // One byte at least, so that an empty resource still has an address.
  return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[count == 0 ? 1 : count]);
}

}  // namespace tesvarov::platform::modulefile
