// A platform whose files live in memory, so that tests, fuzz targets and
// benchmarks can serve made-up bytes (even a sparse file of gigabytes) under
// a path and let the writers write without touching the disk. Modules are
// read by our own module reader through these files. Tests hand it to the
// engine's calls in place of the system's platform.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/support/recorded_clipboard.h"

namespace tesvarov::testing {

// The bytes of a file: `head` at its start, `tail` at `tailAt`, zeros
// elsewhere up to `size`, so that a huge file costs nothing to make.
struct SparseBytes {
  std::vector<uint8_t> head;
  std::vector<uint8_t> tail;
  uint64_t tailAt = 0;
  uint64_t size = 0;

  static SparseBytes Whole(std::span<const uint8_t> bytes);
  // Copies the file's bytes from `offset` into `out`, all of them within `size`.
  void CopyOut(uint64_t offset, std::span<uint8_t> out) const;
  // True when the file is its head alone, and so can be written.
  bool isDense() const { return tail.empty() && size == head.size(); }
};

// A path it does not hold is kNotFound; creating one it holds is
// kAlreadyExists.
class MemoryPlatform final : public platform::Platform {
 public:
  MemoryPlatform() = default;
  // Starts out holding one file.
  MemoryPlatform(const std::string& path, std::span<const uint8_t> bytes);
  MemoryPlatform(const std::string& path, SparseBytes bytes);

  // Forgets every file, what the clipboard holds and the counts.
  void Reset();
  void Put(const std::string& path, std::span<const uint8_t> bytes);
  void Put(const std::string& path, SparseBytes bytes);
  // The bytes of a dense file, or null.
  const std::vector<uint8_t>* Find(const std::string& path) const;
  std::vector<std::string> Paths() const;
  // Largest single read asked for, and the bytes read in all.
  uint64_t largestRead() const { return largestRead_; }
  uint64_t bytesRead() const { return bytesRead_; }

  platform::Result<platform::FileHandle> OpenForReading(const char* path) override;
  platform::Result<platform::FileHandle> CreateNewForWriting(const char* path) override;
  platform::Status ReplaceFile(const char* from, const char* to) override;
  platform::Status RemoveFile(const char* path) override;
  platform::Result<platform::ModuleHandle> OpenModuleAsData(const char* path) override;
  platform::Clipboard& clipboard() override { return clipboard_; }

 private:
  friend class MemoryFile;
  std::map<std::string, SparseBytes> files_;
  RecordedClipboard clipboard_;
  uint64_t largestRead_ = 0;
  uint64_t bytesRead_ = 0;
};

}  // namespace tesvarov::testing
