// A platform in front of the real one that fails chosen operations, for
// tests of what the engine does when the disk fills or a rename fails.
// Installed for its lifetime.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace tesvarov::testing {

class FaultyPlatform : public platform::Platform {
 public:
  FaultyPlatform();
  ~FaultyPlatform() override;

  // Writes succeed until `bytes` bytes have been written in all; the write
  // that would pass the limit writes what fits and fails, as a full disk does.
  void FailWritesAfter(uint64_t bytes) { writeBudget_ = bytes; }
  void FailReplace() { failReplace_ = true; }
  void FailCreate() { failCreate_ = true; }
  // Largest single read asked for, to show allocations bounded by the file.
  uint32_t largestRead() const { return largestRead_; }
  int opens() const { return opens_; }

  platform::FileHandle OpenForReading(const char* path) override;
  platform::FileHandle OpenForSharedReading(const char* path) override;
  platform::FileHandle CreateNewForWriting(const char* path) override;
  bool ReplaceFile(const char* from, const char* to) override;
  bool RemoveFile(const char* path) override;
  platform::ModuleHandle OpenModuleAsData(const char* path) override;
  bool OpenClipboard() override;
  bool EmptyClipboard() override;
  bool SetClipboardDib(std::span<const uint8_t> block) override;
  void CloseClipboard() override;
  std::string LowerCaseKind(const char* path) override;
  std::string LastErrorText() override;

 private:
  friend class FaultyFile;
  platform::Platform& real_;
  uint64_t writeBudget_ = UINT64_MAX;
  bool failReplace_ = false;
  bool failCreate_ = false;
  uint32_t largestRead_ = 0;
  int opens_ = 0;
};

}  // namespace tesvarov::testing
