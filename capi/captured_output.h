// A platform whose one file is made in memory, for the engine's own writers
// (WriteIcoFile, WriteBmpFile): what they put in place is taken as the bytes
// of the file they write, in a buffer the caller frees with tesvarov_free.
// Nothing else of the system is reached: no file opens, no clipboard.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/platform.h"

namespace tesvarov::capi {

// The bytes written so far, in a block of malloc's that grows as needed.
class GrowingBuffer {
 public:
  GrowingBuffer() = default;
  GrowingBuffer(const GrowingBuffer&) = delete;
  GrowingBuffer& operator=(const GrowingBuffer&) = delete;
  ~GrowingBuffer();

  // kOutOfMemory when it cannot grow; nothing is appended then.
  platform::Status Append(std::span<const uint8_t> bytes);
  // Hands the block over (null when nothing was written) and starts empty.
  uint8_t* Release(size_t* size);
  void Clear();

 private:
  uint8_t* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

class CapturedOutput final : public platform::Platform {
 public:
  platform::Result<platform::FileHandle> OpenForReading(const char* path) override;
  // One file at a time; its bytes are captured as they are written.
  platform::Result<platform::FileHandle> CreateNewForWriting(const char* path) override;
  // Putting the file in its place makes it the captured file.
  platform::Status ReplaceFile(const char* from, const char* to) override;
  platform::Status RemoveFile(const char* path) override;
  platform::Result<platform::ModuleHandle> OpenModuleAsData(const char* path) override;
  platform::Clipboard& clipboard() override { return clipboard_; }

  // The file put in place, handed over to the caller with its size; null
  // when none was.
  uint8_t* TakeFile(size_t* size);

 private:
  friend class CapturedFile;

  platform::AbsentClipboard clipboard_;
  std::string writing_;  // the path of the file being written, empty when none
  std::string placed_;   // the path the written file was put at
  GrowingBuffer bytes_;
};

}  // namespace tesvarov::capi
