// Windows paths inside a Wine prefix: drive letters through the prefix's
// dosdevices/ (c: leads to ../drive_c, z: to /), and each name found
// without regard to case, as Windows finds it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/failure.h"
#include "platform/platform.h"
#include "platform/result.h"
#include "platform/text_encoding.h"
#include "resolving/windows_environment.h"

namespace tesvarov::resolving {

struct WinePrefix {
  std::string root;
  WineEnvironment environment;
};

// The nearest folder above `path` (a file) that holds drive_c.
std::optional<std::string> PrefixAbove(platform::TextEncoding encoding, const std::string& path);

// The prefix at `root`: 32-bit when its system.reg says #arch=win32, its
// user the one folder under drive_c/users beside Public (USER's when there
// are several).
WinePrefix ReadWinePrefix(platform::Platform& system, platform::TextEncoding encoding,
                          const std::string& root);

// Why a path was not found, and the place on this system where it was
// looked for (as far as it was found, then the rest as written).
struct LookupFailure {
  platform::Failure failure;
  std::string lookedAt;
};

// True for "C:\...", "C:/...", "\\?\C:\..." and "\..." (on the current
// drive, C:).
bool IsAbsoluteWindowsPath(std::string_view path);

// An absolute Windows path in the prefix, as a path on this system.
platform::Result<std::string, LookupFailure> FindInPrefix(platform::TextEncoding encoding,
                                                          const WinePrefix& prefix,
                                                          std::string_view windowsPath);

// A relative path (either separator) from the folder `base` on this
// system, each name found without regard to case. Leading ".." climb no
// higher than `floor` (a prefix's drive_c, as Windows stops at C:\), when
// one is given.
platform::Result<std::string, LookupFailure> FindBelow(platform::TextEncoding encoding,
                                                       const std::string& base,
                                                       std::string_view relativePath,
                                                       const std::string& floor);

}  // namespace tesvarov::resolving
