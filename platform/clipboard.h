// The clipboard as the engine fills it: step by step as OpenClipboard,
// EmptyClipboard, SetClipboardData(CF_DIB) and CloseClipboard.
#pragma once

#include <cstdint>
#include <span>

#include "platform/interface.h"
#include "platform/result.h"

namespace tesvarov::platform {

class Clipboard : public Interface {
 public:
  virtual Status Open() = 0;
  virtual Status Empty() = 0;
  // Copies the block into clipboard-owned memory and hands it over.
  virtual Status SetDib(std::span<const uint8_t> block) = 0;
  virtual void Close() = 0;
};

// For a process that has no clipboard to reach: every step fails.
class AbsentClipboard final : public Clipboard {
 public:
  Status Open() override { return FailureOf(FailureKind::kClipboardUnavailable); }
  Status Empty() override { return FailureOf(FailureKind::kClipboardUnavailable); }
  Status SetDib(std::span<const uint8_t> /*block*/) override {
    return FailureOf(FailureKind::kClipboardUnavailable);
  }
  void Close() override {}
};

}  // namespace tesvarov::platform
