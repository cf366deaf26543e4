// Folders of the system's file system, for callers that walk them (the
// command line's batches). Paths are spelled in the caller's encoding.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/result.h"
#include "platform/text_encoding.h"

namespace tesvarov::platform {

enum class PathKind { kFile, kFolder, kLink, kOther };

struct FolderEntry {
  std::string name;
  PathKind kind = PathKind::kOther;
};

struct FolderListing {
  std::vector<FolderEntry> entries;
  // Entries whose names the encoding cannot spell (the ANSI code page, or
  // a name Windows holds that is not whole UTF-16): left out rather than
  // handed out altered.
  int64_t unspelled = 0;
};

// The name in the folder, joined as text with the system's separator unless
// the folder ends in one: the folder stays as given, also in forms (\\?\)
// whose root a path library reads its own way.
std::string JoinedPath(const std::string& folder, const std::string& name);

// What `path` names, following symbolic links: kNotFound when nothing is
// there.
Result<PathKind> KindOfPath(TextEncoding encoding, const std::string& path);

// The entries of the folder, without "." and "..", in no particular order.
// Links (symbolic links, junctions) are kLink and not followed.
Result<FolderListing> ReadFolder(TextEncoding encoding, const std::string& path);

// The folder and every missing folder above it. Fine when it is there;
// kNotAFolder when something else is.
Status MakeFolders(TextEncoding encoding, const std::string& path);

// The folder's modification time set to now, so that whoever caches what
// it holds by that time (GTK's icon theme, gtk-update-icon-cache's users)
// reads it again: kNotFound when there is none, else the system's failure.
Status TouchFolder(TextEncoding encoding, const std::string& path);

}  // namespace tesvarov::platform
