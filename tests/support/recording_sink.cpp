/*
 * Counts every write, keeps each accepted one as a separate piece, and joins them into one buffer
 * on request.
 */
#include "tests/support/recording_sink.h"

namespace tesvarov::testing {

platform::Status RecordingSink::Write(std::span<const uint8_t> bytes) {
  ++writes_;
  // A failFrom_ of zero never fails; the count rises first, so after FailFromWrite(3) the third
  // and later writes fail.
  if (failFrom_ != 0 && writes_ >= failFrom_) {
    return platform::FailureOf(platform::FailureKind::kWriteFailed);
  }
  pieces_.emplace_back(bytes.begin(), bytes.end());
  return {};
}

std::vector<uint8_t> RecordingSink::bytes() const {
  std::vector<uint8_t> all;
  for (const std::vector<uint8_t>& piece : pieces_)
    all.insert(all.end(), piece.begin(), piece.end());
  return all;
}

}  // namespace tesvarov::testing
