// A sink that keeps every write as a piece of its own, for tests that look
// at how a writer cuts what it writes, and that fails, on request, from a
// chosen write on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/byte_sink.h"

namespace tesvarov::testing {

class RecordingSink final : public platform::ByteSink {
 public:
  // The write numbered `write` (counted from 1) and every one after it fail
  // with kWriteFailed and take nothing.
  void FailFromWrite(size_t write) { failFrom_ = write; }

  platform::Status Write(std::span<const uint8_t> bytes) override;

  // The writes taken, each as it was handed over.
  const std::vector<std::vector<uint8_t>>& pieces() const { return pieces_; }
  // The same one after another: what a file would hold.
  std::vector<uint8_t> bytes() const;
  // Every write asked for, the failed ones too.
  size_t writes() const { return writes_; }

 private:
  std::vector<std::vector<uint8_t>> pieces_;
  size_t writes_ = 0;
  size_t failFrom_ = 0;
};

}  // namespace tesvarov::testing
