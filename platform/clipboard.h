// The clipboard as the engine fills it: step by step as OpenClipboard,
// EmptyClipboard, SetClipboardData(CF_DIB) and CloseClipboard.
#pragma once

#include <cstdint>
#include <span>

#include "platform/interface.h"

namespace tesvarov::platform {

class Clipboard : public Interface {
 public:
  virtual bool Open() = 0;
  virtual bool Empty() = 0;
  // Copies the block into clipboard-owned memory and hands it over.
  virtual bool SetDib(std::span<const uint8_t> block) = 0;
  virtual void Close() = 0;
};

// For a process that has no clipboard to reach: every step fails.
class AbsentClipboard final : public Clipboard {
 public:
  bool Open() override { return false; }
  bool Empty() override { return false; }
  bool SetDib(std::span<const uint8_t> /*block*/) override { return false; }
  void Close() override {}
};

}  // namespace tesvarov::platform
