// A platform in front of another (the system's by default) that passes every
// call on, and on request fails chosen operations, counts what is read, or
// keeps the clipboard in a record instead of the system's. Tests hand it to
// the engine's calls in place of the system's platform.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "tests/support/recorded_clipboard.h"

namespace tesvarov::testing {

class ForwardingPlatform final : public platform::Platform {
 public:
  explicit ForwardingPlatform(platform::Platform& next = platform::SystemPlatform());

  // Writes succeed until `bytes` bytes have been written in all; the write
  // that would pass the limit writes what fits and fails with kWriteFailed,
  // as a full disk does.
  void FailWritesAfter(uint64_t bytes) { writeBudget_ = bytes; }
  // ReplaceFile fails with kCannotReplace, CreateNewForWriting with
  // kCannotCreate, without asking the platform behind.
  void FailReplace() { failReplace_ = true; }
  void FailCreate() { failCreate_ = true; }
  // From now on the clipboard is `record`, which must outlive this platform.
  void RecordClipboardIn(RecordedClipboard* record) { clipboard_ = record; }

  // Largest single read asked for, to show allocations bounded by the file.
  uint64_t largestRead() const { return largestRead_; }
  uint64_t bytesRead() const { return bytesRead_; }
  // Writes asked of files this platform made, the failed ones too.
  int writes() const { return writes_; }
  // Files and modules opened for reading, and modules alone.
  int opens() const { return opens_; }
  int moduleOpens() const { return moduleOpens_; }

  platform::Result<platform::FileHandle> OpenForReading(const char* path) override;
  platform::Result<platform::FileHandle> OpenForSharedReading(const char* path) override;
  platform::Result<platform::FileHandle> CreateNewForWriting(const char* path) override;
  platform::Status ReplaceFile(const char* from, const char* to) override;
  platform::Status RemoveFile(const char* path) override;
  // In front of the system's platform on POSIX, a module is read as that
  // platform reads it (our own reader over a shared file) but through this
  // platform's files, so that the module reader's reads are counted too.
  // Windows' loader reads on its own; other platforms are asked as they are.
  platform::Result<platform::ModuleHandle> OpenModuleAsData(const char* path) override;
  platform::Clipboard& clipboard() override;
  std::string LowerCaseKind(const char* path) override;

 private:
  friend class ForwardedFile;
  platform::Result<platform::FileHandle> Watch(platform::Result<platform::FileHandle> file);

  platform::Platform& next_;
  RecordedClipboard* clipboard_ = nullptr;
  uint64_t writeBudget_ = UINT64_MAX;
  bool failReplace_ = false;
  bool failCreate_ = false;
  uint64_t largestRead_ = 0;
  uint64_t bytesRead_ = 0;
  int opens_ = 0;
  int moduleOpens_ = 0;
  int writes_ = 0;
};

// A recorded clipboard with the system's files and modules behind it: tests
// hand platform() to the engine and read the record here.
class ClipboardRecorder : public RecordedClipboard {
 public:
  ClipboardRecorder() { platform_.RecordClipboardIn(this); }
  ForwardingPlatform& platform() { return platform_; }
  int opens() const { return platform_.opens(); }

 private:
  ForwardingPlatform platform_;
};

}  // namespace tesvarov::testing
