#include "platform/modulefile/bounded_file.h"

namespace tesvarov::platform::modulefile {

bool BoundedFile::ReadExactlyAt(uint64_t offset, void* buffer, uint32_t count) {
  if (!Holds(offset, count)) return false;
  uint32_t done = 0;
  return file_->ReadAt(offset, buffer, count, &done) && done == count;
}

}  // namespace tesvarov::platform::modulefile
