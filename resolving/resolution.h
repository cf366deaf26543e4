// What a user holds, resolved into what the engine reads: a module or an
// icon file as it is; an installer database (told by its content) through
// its Icon table; a shell link (.lnk) or an internet shortcut (.url)
// through the icon it names or, failing that, its target; a location
// written "path,index" as the registry's DefaultIcon values write it. A
// Windows path in a link is looked up in a Wine prefix on Linux.
//
// The prefix is, in this order: the nearest folder above the link that
// holds drive_c; the caller's (the command's --prefix, the library's
// argument); the WINEPREFIX variable.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/failure.h"
#include "platform/platform.h"
#include "platform/result.h"
#include "platform/source.h"
#include "platform/text_encoding.h"

namespace tesvarov::resolving {

enum class ResolvedKind {
  kModule,            // a PE or NE module, read as it is
  kIconFile,          // an .ico file, read as it is
  kLink,              // a shell link, through the file it names
  kInternetShortcut,  // a .url file, through its IconFile
  kLocation,          // "path,index"
  kInstaller,         // an installer's Icon table (its rows as groups)
};

// The index a link, a shortcut or a location gives with its file: from 0
// the position of a group in the loader's order, below 0 the resource
// identifier of a group (-index), as Windows reads it.
struct IconIndex {
  int32_t value = 0;
  bool IsResourceId() const { return value < 0; }
  // 1-based, for an index from 0.
  int32_t GroupNumber() const { return value + 1; }
  // For an index below 0; INT32_MIN has no identifier and gives 0.
  uint32_t ResourceId() const {
    return value < 0 && value != INT32_MIN ? static_cast<uint32_t>(-value) : 0;
  }
};

struct Resolution {
  ResolvedKind kind = ResolvedKind::kModule;
  std::string given;  // as the caller named it
  std::string file;   // the file the engine reads, on this system
  // What the file was found by; empty when none took part.
  std::string prefix;       // the Wine prefix
  std::string windowsPath;  // the Windows path, its variables expanded
  // The kind of the file read, for a link, a shortcut or a location.
  ResolvedKind targetKind = ResolvedKind::kModule;
  std::optional<IconIndex> index;  // none for a file read as it is
};

struct ResolvedSource {
  Resolution resolution;
  // What the engine reads. An installer's is its Icon table's rows
  // presented as a module's icon groups (installer_source.h).
  std::unique_ptr<platform::Source> source;
};

// A failure with what it is about: "C:\Program Files\Game\game.exe (named
// by game.lnk)", and where it was looked for.
struct ResolveFailure {
  std::string subject;
  platform::Failure failure;
  std::string note;
};

struct ResolveOptions {
  platform::Platform* platform = nullptr;  // reads the files
  platform::TextEncoding encoding = platform::TextEncoding::kUtf8;
  std::string prefix;  // the caller's Wine prefix; empty for none
};

// Resolves `given`. A file that is neither a link nor a shortcut is handed
// on as it is, its kind for the engine to tell: kModule stands for
// anything that is not an icon file.
platform::Result<ResolvedSource, ResolveFailure> Resolve(const std::string& given,
                                                         const ResolveOptions& options);

// "module", "icon file", "link", "internet shortcut", "location",
// "installer".
const char* ResolvedKindName(ResolvedKind kind);

}  // namespace tesvarov::resolving
