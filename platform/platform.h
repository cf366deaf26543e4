// What the icon engine needs of the operating system: files, modules opened
// as data with their resources, and the clipboard. Every engine call is
// handed the platform or source it works on; win32/ and posix/ implement the
// system's, and tests hand in platforms of their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/clipboard.h"
#include "platform/interface.h"
#include "platform/resource_name.h"
#include "platform/result.h"

namespace tesvarov::platform {

// An open file. Read by position alone, so that one file can serve many
// readers without a shared position; written from its start, in order.
class File : public Interface {
 public:
  // Up to buffer.size() bytes from `offset`: fewer only where the file ends
  // (none at or beyond its end). A failure only when the system refuses.
  virtual Result<size_t> ReadAt(uint64_t offset, std::span<uint8_t> buffer) = 0;
  // All of `bytes` behind what was written before; kWriteFailed when the
  // system refused them or took fewer (a full disk).
  virtual Status Write(std::span<const uint8_t> bytes) = 0;
  // The file's length in bytes.
  virtual Result<uint64_t> Size() = 0;
};
using FileHandle = std::unique_ptr<File>;

// Exactly buffer.size() bytes from `offset`: kTruncated when the file ends
// before them, else the read's own failure.
Status ReadExactlyAt(File& file, uint64_t offset, std::span<uint8_t> buffer);

// RT_ICON, RT_GROUP_ICON and RT_VERSION as integer resource types.
enum class ResourceType : uint16_t { kIcon = 3, kGroupIcon = 14, kVersion = 16 };

// A module opened as data (LoadLibraryExA with LOAD_LIBRARY_AS_DATAFILE, or
// our own reader). Nothing of it runs. Released (FreeLibrary) on destruction.
class Module : public Interface {
 public:
  // Called once per name; returning false stops the enumeration.
  using NameVisitor = bool (*)(const ResourceName& name, void* context);

  // EnumResourceNamesA: visits every name of the type in the loader's order
  // (text names first, then integer identifiers). kNoResources when the
  // module has no resource of that type; the reader's failure when its
  // directory cannot be read, before any name is visited.
  virtual Status EnumerateNames(ResourceType type, NameVisitor visitor, void* context) = 0;

  // FindResourceA + LoadResource + LockResource + SizeofResource in one: the
  // resource's bytes, valid while the module lives. kNoSuchResource when it
  // is missing. A text name compares case-insensitively.
  virtual Result<std::span<const uint8_t>> LoadResourceBytes(ResourceType type,
                                                             const ResourceName& name) = 0;

  // True for NE modules, whose resource table gives lengths in alignment
  // units: a resource's bytes may then end in padding beyond its own length.
  virtual bool CountsInAlignmentUnits() const { return false; }
};
using ModuleHandle = std::unique_ptr<Module>;

// The path's last up-to-three bytes with ASCII letters lowered.
std::string AsciiLowerCaseKind(const char* path);

// The files, modules and clipboard of a system, reached by path: the
// system's own (SystemPlatform()), or one of a test's.
class Platform : public Interface {
 public:
  // CreateFileA(GENERIC_READ, share 0, OPEN_EXISTING) on the program's
  // platform: the file is read alone. The command's and the library's
  // platforms let other readers in, and the file renamed, removed or
  // replaced where the system allows (FILE_SHARE_READ | FILE_SHARE_DELETE).
  // Linux keeps no file from anyone: any number of readers and a replacing
  // writer at once.
  virtual Result<FileHandle> OpenForReading(const char* path) = 0;
  // The same with FILE_SHARE_READ on the program's platform, as the loader
  // opens a module as data: other readers of the module (another
  // extraction, a thumbnailer) are let in while it is read, writers are
  // still kept out. Our own module reader and the look at a file's first
  // bytes open files this way.
  virtual Result<FileHandle> OpenForSharedReading(const char* path) { return OpenForReading(path); }
  // CreateFileA(GENERIC_WRITE, share 0, CREATE_NEW): fails when the file
  // exists. Writers create their temporary file with it.
  virtual Result<FileHandle> CreateNewForWriting(const char* path) = 0;
  // Puts `from` in the place of `to`, replacing an existing `to` at once
  // (MoveFileExA with MOVEFILE_REPLACE_EXISTING, or rename).
  virtual Status ReplaceFile(const char* from, const char* to) = 0;
  virtual Status RemoveFile(const char* path) = 0;

  virtual Result<ModuleHandle> OpenModuleAsData(const char* path) = 0;

  // The clipboard the engine fills.
  virtual Clipboard& clipboard() = 0;

  // The path's last up-to-three bytes, lower-cased in the ANSI code page;
  // where there is none (POSIX), ASCII letters alone are lowered.
  virtual std::string LowerCaseKind(const char* path) { return AsciiLowerCaseKind(path); }
};

// The platform of this build: the operating system's files, modules and
// clipboard, taking paths and giving resource names in the system's code
// page. Stateless apart from the clipboard, and safe to use from many
// threads at once for files and modules. On Windows it shares files as the
// program always has: an icon file it reads is held alone.
Platform& SystemPlatform();

// The same system in UTF-8, paths of any length: for the command line.
// Modules the Windows loader cannot open as data (paths too long for it,
// as under Wine) are read by our own reader. Its reads let other readers
// in, and renames (FILE_SHARE_DELETE).
Platform& Utf8SystemPlatform();

// The C library's: Utf8SystemPlatform() itself, since its callers pass
// UTF-8 paths of any length on every system, take names in UTF-8 and read
// files that other programs read at the same time.
Platform& LibrarySystemPlatform();

}  // namespace tesvarov::platform
