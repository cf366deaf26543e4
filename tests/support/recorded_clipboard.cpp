/*
 * Models the clipboard's open, fill and close order with flags alone, refusing calls made out of
 * that order and counting what the code under test did.
 */
#include "tests/support/recorded_clipboard.h"

namespace tesvarov::testing {
namespace {

constexpr platform::Failure kRefused =
    platform::FailureOf(platform::FailureKind::kClipboardUnavailable);

}  // namespace

platform::Status RecordedClipboard::Open() {
  // Refused attempts count too, so a test can see a retry.
  ++openings;
  // A second Open while still open is refused, as is every Open while refuseOpen is set.
  if (refuseOpen || isOpen) return kRefused;
  isOpen = true;
  return platform::Status::Ok();
}

platform::Status RecordedClipboard::Empty() {
  if (!isOpen) return kRefused;
  emptied = true;
  // Clearing replaces the bytes preset as another program's, so a test can tell whether Empty was
  // reached.
  content.clear();
  return platform::Status::Ok();
}

platform::Status RecordedClipboard::SetDib(std::span<const uint8_t> block) {
  if (!isOpen || refuseBlock) return kRefused;
  content.assign(block.begin(), block.end());
  ++blocksTaken;
  return platform::Status::Ok();
}

void RecordedClipboard::Close() { isOpen = false; }

}  // namespace tesvarov::testing
