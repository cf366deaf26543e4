// A clipboard that only records: what was handed over, and whether it was
// opened and closed again. Like the system's, it is filled only while open.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/clipboard.h"

namespace tesvarov::testing {

class RecordedClipboard : public platform::Clipboard {
 public:
  // Each refusal is kClipboardUnavailable, as another program holding the
  // clipboard gives.
  platform::Status Open() override;
  platform::Status Empty() override;
  platform::Status SetDib(std::span<const uint8_t> block) override;
  void Close() override;

  bool refuseOpen = false;
  bool refuseBlock = false;
  int openings = 0;
  int blocksTaken = 0;
  bool emptied = false;
  bool isOpen = false;
  std::vector<uint8_t> content = {0xC0, 0xFF, 0xEE};  // what another program left there
};

}  // namespace tesvarov::testing
