#include "platform/modulefile/bounded_file.h"

#include "formats/byte_view.h"

namespace tesvarov::platform::modulefile {

bool BoundedFile::ReadExactlyAt(uint64_t offset, void* buffer, uint32_t count) {
  // The range is checked against the known size before anything is read.
  if (!Holds(offset, count)) return false;
  uint32_t done = 0;
  // A short read counts as a failure, the same as a failed read.
  return file_->ReadAt(offset, buffer, count, &done) && done == count;
}

bool BoundedFile::ReadSignedAt(uint64_t offset, std::span<uint8_t> header,
                               std::string_view signature) {
  // Fails both on a failed read and on a header that does not begin with the signature.
  return ReadExactlyAt(offset, header.data(), static_cast<uint32_t>(header.size())) &&
         formats::ByteView(header).Matches(0, signature);
}

}  // namespace tesvarov::platform::modulefile
