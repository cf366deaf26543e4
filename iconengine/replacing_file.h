// A file written in full beside its target and only then put in the
// target's place, so that a failure part-way loses nothing: the previous
// target stays byte for byte and no temporary file remains.
#pragma once

#include <string>

#include "platform/platform.h"

namespace tesvarov::iconengine {

class ReplacingFile {
 public:
  ReplacingFile() = default;
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;
  // Without a successful Commit, removes the temporary file.
  ~ReplacingFile();

  // Creates a new temporary file in the target's directory; false when it
  // cannot be created (missing or read-only directory, among others).
  bool Begin(const char* targetPath);

  // All-or-nothing write of `count` bytes; false when fewer were written.
  bool Write(const void* bytes, uint32_t count);

  // Closes the temporary file and puts it in the target's place.
  bool Commit();

 private:
  void Discard();

  platform::FileHandle file_;
  std::string targetPath_;
  std::string temporaryPath_;
};

}  // namespace tesvarov::iconengine
