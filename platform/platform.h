// What the icon engine needs of the operating system: files, modules opened
// as data with their resources, and the clipboard. The engine reaches the
// system through CurrentPlatform() only; win32/ and posix/ implement it, and
// tests may put a decorator in front of it to inject faults.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/clipboard.h"
#include "platform/interface.h"
#include "platform/resource_name.h"

namespace tesvarov::platform {

// An open file, held without sharing for as long as the object lives.
class File : public Interface {
 public:
  // One read or write at the current position, as ReadFile/WriteFile: true
  // when the call itself succeeded; *done tells how many bytes moved.
  virtual bool Read(void* buffer, uint32_t count, uint32_t* done) = 0;
  virtual bool Write(const void* buffer, uint32_t count, uint32_t* done) = 0;
  // SetFilePointer(distance, no high part, FILE_BEGIN); false where that
  // gives INVALID_SET_FILE_POINTER (a negative distance among others).
  virtual bool SeekFromBegin(int32_t distance) = 0;
  // The file's length in bytes.
  virtual bool Size(uint64_t* size) = 0;
  // Bounded positioned read that leaves the current position alone as far
  // as callers may rely on; used by the module readers.
  virtual bool ReadAt(uint64_t offset, void* buffer, uint32_t count, uint32_t* done) = 0;
};
using FileHandle = std::unique_ptr<File>;

// RT_ICON and RT_GROUP_ICON as integer resource types.
enum class ResourceType : uint16_t { kIcon = 3, kGroupIcon = 14 };

// A module opened as data (LoadLibraryExA with LOAD_LIBRARY_AS_DATAFILE, or
// our own reader). Nothing of it runs. Released (FreeLibrary) on destruction.
class Module : public Interface {
 public:
  // Called once per name; returning false stops the enumeration.
  using NameVisitor = bool (*)(const ResourceName& name, void* context);

  // EnumResourceNamesA: visits every name of the type in the loader's order
  // (text names first, then integer identifiers). False when the module has
  // no resource of that type or its directory cannot be read.
  virtual bool EnumerateNames(ResourceType type, NameVisitor visitor, void* context) = 0;

  // FindResourceA + LoadResource + LockResource + SizeofResource in one: the
  // resource's bytes, valid while the module lives. False when it is missing
  // or cannot be loaded. A text name compares case-insensitively.
  virtual bool LoadResourceBytes(ResourceType type, const ResourceName& name,
                                 std::span<const uint8_t>* bytes) = 0;

  // True for NE modules, whose resource table gives lengths in alignment
  // units: a resource's bytes may then end in padding beyond its own length.
  virtual bool CountsInAlignmentUnits() const { return false; }
};
using ModuleHandle = std::unique_ptr<Module>;

// The path's last up-to-three bytes with ASCII letters lowered.
std::string AsciiLowerCaseKind(const char* path);

class Platform : public Interface {
 public:
  // CreateFileA(GENERIC_READ, share 0, OPEN_EXISTING). Null on failure.
  virtual FileHandle OpenForReading(const char* path) = 0;
  // The same with FILE_SHARE_READ, as the loader opens a module as data:
  // other readers of the module (another extraction, a thumbnailer) are let
  // in while it is read, writers are still kept out. Our own module reader
  // and the look at a file's first bytes open files this way.
  virtual FileHandle OpenForSharedReading(const char* path) { return OpenForReading(path); }
  // CreateFileA(GENERIC_WRITE, share 0, CREATE_NEW): fails when the file
  // exists. Writers create their temporary file with it.
  virtual FileHandle CreateNewForWriting(const char* path) = 0;
  // Puts `from` in the place of `to`, replacing an existing `to` at once
  // (MoveFileExA with MOVEFILE_REPLACE_EXISTING, or rename).
  virtual bool ReplaceFile(const char* from, const char* to) = 0;
  virtual bool RemoveFile(const char* path) = 0;

  // Null when the path does not open as a module.
  virtual ModuleHandle OpenModuleAsData(const char* path) = 0;

  // The clipboard the engine fills.
  virtual Clipboard& clipboard() = 0;

  // The path's last up-to-three bytes, lower-cased in the ANSI code page;
  // where there is none (POSIX), ASCII letters alone are lowered.
  virtual std::string LowerCaseKind(const char* path) { return AsciiLowerCaseKind(path); }

  // The system's words for the last failure of this thread, for messages.
  virtual std::string LastErrorText() = 0;
};

// The platform of this build, or the one a test put in its place.
Platform& CurrentPlatform();
// Puts `replacement` in front until called again with null.
void SetPlatformForTesting(Platform* replacement);
// The platform of this build, whatever a test has put in front.
Platform& SystemPlatform();

}  // namespace tesvarov::platform
