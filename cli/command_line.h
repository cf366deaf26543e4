// The arguments of tesvarov-extract, parsed and checked.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/resource_name.h"

namespace tesvarov::cli {

enum class Action { kExtract, kCopyToClipboard, kList, kExtractAll, kHelp, kVersion, kTheme };

// Which icon group of a source: the N-th in the loader's order, or the one
// of a resource name.
struct GroupChoice {
  int32_t number = 1;
  std::optional<platform::ResourceName> name;
  bool given = false;  // by --group or --name; else a shortcut's own index counts
};

struct CommandLine {
  Action action = Action::kHelp;
  std::vector<std::string> sources;  // one, except for kExtractAll
  std::string target;                // the file for kExtract, the folder for kExtractAll
  GroupChoice group;
  bool json = false;               // kList as one JSON document
  std::optional<int32_t> size;     // the image for this size, for a .png TARGET
  std::optional<int32_t> pngSize;  // kExtractAll writes PNGs of this size
  std::string prefix;              // --prefix: the Wine prefix for Windows paths
  // kTheme, and kExtractAll with it, write each source's icon into the icon
  // theme in this folder (then every operand is a source), with a desktop
  // entry in entryFolder when given.
  std::optional<std::string> themeFolder;
  std::optional<std::string> entryFolder;
  std::optional<std::string> iconName;  // kTheme's; else each source's own
};

// The arguments after the program's name, in UTF-8. False with a one-line
// `problem` when they are not a valid use. Options begin with "-" alone, so
// that any other argument is a path; on Windows "/?" asks for the help, and
// paths are given Windows' own separators.
bool ParseCommandLine(const std::vector<std::string>& arguments, CommandLine* command,
                      std::string* problem);

// A resource name as wrestool's --name takes it: "101" or "#101" is the
// identifier 101, "+TEXT" always a text, "-101" always an identifier,
// anything else a text. Empty when an identifier is outside 1..65535.
std::optional<platform::ResourceName> ParseResourceName(const std::string& text);

extern const char kUsage[];

}  // namespace tesvarov::cli
