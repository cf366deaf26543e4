// A file written in full beside its target and only then put in the
// target's place, so that a failure part-way loses nothing: the previous
// target stays byte for byte and no temporary file remains.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/platform.h"

namespace tesvarov::iconengine {

class ReplacingFile {
 public:
  explicit ReplacingFile(platform::Platform& system) : system_(system) {}
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;
  // Without a successful Commit, removes the temporary file.
  ~ReplacingFile();

  // Creates a new temporary file in the target's directory; the system's
  // failure when it cannot be created (a missing or read-only directory).
  platform::Status Begin(const char* targetPath);

  // All-or-nothing write of the bytes.
  platform::Status Write(std::span<const uint8_t> bytes);

  // Closes the temporary file and puts it in the target's place.
  platform::Status Commit();

 private:
  void Discard();

  platform::Platform& system_;
  platform::FileHandle file_;
  std::string targetPath_;
  std::string temporaryPath_;
};

}  // namespace tesvarov::iconengine
