// A shell link (.lnk) as Windows writes it: the 76-byte header with its
// class identifier, an optional item list of the target, LinkInfo (the
// target's local path), five counted strings (name, relative path, working
// folder, arguments, icon location) and extra blocks, among them the
// target's and the icon's paths with environment variables left in.
// Every string comes out in UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "formats/byte_view.h"
#include "formats/layout_problem.h"

namespace tesvarov::formats {

inline constexpr uint32_t kShellLinkHeaderSize = 0x4C;
// The largest link read: Windows writes a few kilobytes; extra blocks of
// properties may add some.
inline constexpr uint64_t kShellLinkMaxSize = 1U << 20;

// LinkFlags.
enum ShellLinkFlag : uint32_t {
  kHasLinkTargetIdList = 0x1,
  kHasLinkInfo = 0x2,
  kHasName = 0x4,
  kHasRelativePath = 0x8,
  kHasWorkingDir = 0x10,
  kHasArguments = 0x20,
  kHasIconLocation = 0x40,
  kIsUnicode = 0x80,
  kForceNoLinkInfo = 0x100,
  kHasExpString = 0x200,
  kHasExpIcon = 0x4000,
};

struct ShellLink {
  uint32_t flags = 0;
  uint32_t fileAttributes = 0;
  uint32_t fileSize = 0;
  // What the link's icon location is read with: from 0 a position, below 0
  // a resource identifier.
  int32_t iconIndex = 0;
  uint32_t showCommand = 0;
  uint16_t hotKey = 0;

  // LinkInfo's local base path with its common suffix, the Unicode form
  // where the link holds one.
  std::optional<std::string> localPath;
  std::optional<std::string> name;
  std::optional<std::string> relativePath;
  std::optional<std::string> workingDirectory;
  std::optional<std::string> arguments;
  std::optional<std::string> iconLocation;
  // EnvironmentVariableDataBlock and IconEnvironmentDataBlock: paths with
  // their %VARIABLES% (Unicode form preferred).
  std::optional<std::string> environmentTarget;
  std::optional<std::string> iconEnvironment;
};

using ShellLinkParse = std::variant<ShellLink, LayoutProblem>;

// True when the bytes begin with a shell link's header size and class.
bool LooksLikeShellLink(ByteView bytes);

// Reads the whole link. A link longer than kShellLinkMaxSize is kTooLarge.
ShellLinkParse ParseShellLink(ByteView bytes);

}  // namespace tesvarov::formats
