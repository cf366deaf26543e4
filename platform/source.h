// Where an engine call reads its input: a file named by a path on a
// platform, a file the caller already holds open (a descriptor on Linux, a
// handle on Windows), or bytes in memory. A source is handed to each call,
// so calls on different sources run at the same time without sharing state.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/interface.h"
#include "platform/platform.h"
#include "platform/result.h"

namespace tesvarov::platform {

// How a call reads a file named by a path; the path's platform says whom
// each lets in (Platform::OpenForReading, Platform::OpenForSharedReading).
enum class Sharing {
  kExclusive,  // as the program reads an icon file: on its platform, alone (share mode 0)
  kShared,     // as the loader opens a module as data: other readers are let in
};

class Source : public Interface {
 public:
  // The source's bytes as a file of its own, for positioned reads. Only a
  // source named by a path tells the two sharings apart.
  virtual Result<FileHandle> OpenFile(Sharing sharing) const = 0;
  // The source as a module opened as data.
  virtual Result<ModuleHandle> OpenModule() const = 0;
  // The path, or the name the caller gave: it names what is read from the
  // source and is how the program tells a source's kind.
  virtual const std::string& name() const = 0;
  // The name's last up-to-three bytes, lower-cased as its platform does.
  virtual std::string LowerCaseKind() const { return AsciiLowerCaseKind(name().c_str()); }
};

// A file by its path on a platform (the system's, or a test's).
class PathSource final : public Source {
 public:
  PathSource(Platform& system, std::string path) : system_(system), path_(std::move(path)) {}

  Result<FileHandle> OpenFile(Sharing sharing) const override;
  Result<ModuleHandle> OpenModule() const override;
  const std::string& name() const override { return path_; }
  std::string LowerCaseKind() const override { return system_.LowerCaseKind(path_.c_str()); }

 private:
  Platform& system_;
  std::string path_;
};

// Bytes the caller holds for as long as the source and whatever is opened
// from it live. Modules among them are read by our own module reader.
class MemorySource final : public Source {
 public:
  explicit MemorySource(std::span<const uint8_t> bytes, std::string name = {})
      : bytes_(bytes), name_(std::move(name)) {}

  Result<FileHandle> OpenFile(Sharing sharing) const override;
  Result<ModuleHandle> OpenModule() const override;
  const std::string& name() const override { return name_; }

 private:
  std::span<const uint8_t> bytes_;
  std::string name_;
};

#ifdef _WIN32
using NativeDescriptor = void*;  // a HANDLE opened for reading
#else
using NativeDescriptor = int;  // a file descriptor opened for reading
#endif

// A file the caller opened and keeps open (and closes) for as long as the
// source and whatever is opened from it live. It is read with positioned
// reads alone, never further than its length when the source is made, so a
// file that grows meanwhile shows the same bytes. Modules among them are
// read by our own module reader.
class DescriptorSource final : public Source {
 public:
  // Fails when the descriptor's length cannot be taken (a closed
  // descriptor) or it is a folder.
  static Result<DescriptorSource> Make(NativeDescriptor descriptor, std::string name = {});

  Result<FileHandle> OpenFile(Sharing sharing) const override;
  Result<ModuleHandle> OpenModule() const override;
  const std::string& name() const override { return name_; }

  DescriptorSource(DescriptorSource&& other) noexcept
      : descriptor_(other.descriptor_), size_(other.size_), name_(std::move(other.name_)) {}

 private:
  DescriptorSource(NativeDescriptor descriptor, uint64_t size, std::string name)
      : descriptor_(descriptor), size_(size), name_(std::move(name)) {}

  NativeDescriptor descriptor_;
  uint64_t size_;
  std::string name_;
};

}  // namespace tesvarov::platform
