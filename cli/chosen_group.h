// Reads the one icon group a command names from a source told by its content:
// the source is opened once, and only the chosen group is read.
#pragma once

#include <cstdint>
#include <string>

#include "cli/command_line.h"
#include "cli/failure_messages.h"
#include "iconengine/icon_image_set.h"
#include "platform/result.h"
#include "resolving/resolution.h"

namespace tesvarov::cli {

struct ChosenGroup {
  iconengine::IconImageSetPtr set;
  std::string group;  // "group 2", "group #101", "group ALPHA"
  std::string label;  // the same with the count where it is known: "group 2 of 3"
};

// A source that is a shortcut or a location is read through the file it
// names, its own group unless the choice was given; Windows paths are
// looked up in the Wine prefix (`prefix` the command's own, if any).
platform::Result<ChosenGroup, CommandFailure> ReadChosenGroup(const std::string& source,
                                                              const GroupChoice& choice,
                                                              const std::string& prefix);

// The same for a source resolved already; `source` as the user named it.
platform::Result<ChosenGroup, CommandFailure> ReadChosenGroupOf(
    const resolving::ResolvedSource& resolved, const std::string& source,
    const GroupChoice& choice);

// What the command reads for `source`: itself, or what it names.
platform::Result<resolving::ResolvedSource, CommandFailure> ResolveSource(
    const std::string& source, const std::string& prefix);

// "#101" for an identifier, the text of a text name.
std::string NameLabel(const platform::ResourceName& name);

}  // namespace tesvarov::cli
