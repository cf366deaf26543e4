// A platform in front of the real one whose clipboard only records: the
// blocks handed over, and whether the clipboard was opened and closed again.
// Files and modules go to the real platform (through FaultyPlatform).
#pragma once

#include <span>
#include <vector>

#include "tests/support/faulty_platform.h"
#include "tests/support/file_bytes.h"

namespace tesvarov::testing {

class ClipboardRecorder : public FaultyPlatform {
 public:
  bool OpenClipboard() override {
    ++openings;
    if (refuseOpen) return false;
    isOpen = true;
    return true;
  }
  bool EmptyClipboard() override {
    emptied = true;
    content.clear();
    return true;
  }
  bool SetClipboardDib(std::span<const uint8_t> block) override {
    if (refuseBlock) return false;
    content.assign(block.begin(), block.end());
    ++blocksTaken;
    return true;
  }
  void CloseClipboard() override { isOpen = false; }

  bool refuseOpen = false;
  bool refuseBlock = false;
  int openings = 0;
  int blocksTaken = 0;
  bool emptied = false;
  bool isOpen = false;
  Bytes content = {0xC0, 0xFF, 0xEE};  // what another program left there
};

}  // namespace tesvarov::testing
