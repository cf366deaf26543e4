#include "formats/modules/bounded_file.h"

#include <algorithm>

#include "formats/byte_view.h"

namespace tesvarov::platform::modulefile {

Status BoundedFile::ReadExactlyAt(uint64_t offset, std::span<uint8_t> buffer) {
  if (!Holds(offset, buffer.size())) return FailureOf(FailureKind::kTruncated);
  return platform::ReadExactlyAt(*file_, offset, buffer);
}

Status BoundedFile::ReadSignedAt(uint64_t offset, std::span<uint8_t> header,
                                 std::string_view signature) {
  // What of the header is in the file: a file that ends inside the header
  // but does not start as the format does is not of the format.
  const uint64_t held = offset <= size_ ? std::min<uint64_t>(header.size(), size_ - offset) : 0;
  const std::span<uint8_t> present = header.first(static_cast<size_t>(held));
  if (Status read = ReadExactlyAt(offset, present); !read) return read;
  if (held < signature.size()) return FailureOf(FailureKind::kTruncated);
  if (!formats::ByteView(present).Matches(0, signature)) {
    return FailureOf(FailureKind::kBadSignature);
  }
  if (held < header.size()) return FailureOf(FailureKind::kTruncated);
  return Status::Ok();
}

}  // namespace tesvarov::platform::modulefile
