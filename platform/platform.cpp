/*
 * Helpers every platform shares: a positioned read that repeats ReadAt until the span is full, and
 * ASCII lowering of a path's last three bytes.
 */
#include "platform/platform.h"

#include <cstring>

namespace tesvarov::platform {

Status ReadExactlyAt(File& file, uint64_t offset, std::span<uint8_t> buffer) {
  size_t done = 0;
  while (done < buffer.size()) {
    const Result<size_t> got = file.ReadAt(offset + done, buffer.subspan(done));
    if (!got) return got.failure();
    // A zero-byte read means the file ended early; stopping here keeps the loop from spinning
    // forever.
    if (*got == 0) return FailureOf(FailureKind::kTruncated);
    done += *got;
  }
  return Status::Ok();
}

std::string AsciiLowerCaseKind(const char* path) {
  const size_t length = std::strlen(path);
  // Shorter paths are taken whole: "X.ICO" gives "ico", "ab" gives "ab".
  std::string kind(path + (length > 3 ? length - 3 : 0));
  for (char& c : kind) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return kind;
}

}  // namespace tesvarov::platform
