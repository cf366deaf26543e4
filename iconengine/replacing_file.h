// A file written in full beside its target and only then put in the
// target's place, so that a failure part-way loses nothing: the previous
// target stays byte for byte and no temporary file remains. It is the sink
// the writers' file entry points (WriteIcoFile, WriteBmpFile,
// imaging::WritePng) write to; each Write is one write of the file.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/byte_sink.h"
#include "platform/platform.h"

namespace tesvarov::iconengine {

class ReplacingFile final : public platform::ByteSink {
 public:
  explicit ReplacingFile(platform::Platform& system) : system_(system) {}
  // Without a successful Commit, removes the temporary file.
  ~ReplacingFile() override;

  // Creates a new temporary file in the target's directory; the system's
  // failure when it cannot be created (a missing or read-only directory).
  platform::Status Begin(const char* targetPath);

  // All-or-nothing write of the bytes; kWriteFailed before Begin.
  platform::Status Write(std::span<const uint8_t> bytes) override;

  // Closes the temporary file and puts it in the target's place.
  platform::Status Commit();

  // Begin, then `write` (a callable taking the sink and answering a
  // Status) fills the file, then Commit: the first failure is the answer.
  template <typename Write>
  static platform::Status WriteWhole(platform::Platform& system, const char* targetPath,
                                     Write write) {
    ReplacingFile file(system);
    if (const platform::Status begun = file.Begin(targetPath); !begun) return begun;
    if (const platform::Status written = write(static_cast<platform::ByteSink&>(file)); !written) {
      return written;
    }
    return file.Commit();
  }

 private:
  void Discard();

  platform::Platform& system_;
  platform::FileHandle file_;
  std::string targetPath_;
  std::string temporaryPath_;
};

}  // namespace tesvarov::iconengine
