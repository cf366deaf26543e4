#include "tests/support/recorded_clipboard.h"

namespace tesvarov::testing {

bool RecordedClipboard::Open() {
  ++openings;
  if (refuseOpen || isOpen) return false;
  isOpen = true;
  return true;
}

bool RecordedClipboard::Empty() {
  if (!isOpen) return false;
  emptied = true;
  content.clear();
  return true;
}

bool RecordedClipboard::SetDib(std::span<const uint8_t> block) {
  if (!isOpen || refuseBlock) return false;
  content.assign(block.begin(), block.end());
  ++blocksTaken;
  return true;
}

void RecordedClipboard::Close() { isOpen = false; }

}  // namespace tesvarov::testing
