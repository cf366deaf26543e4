// Reads the one icon group a command names from a source told by its content:
// the source is opened once, and only the chosen group is read.
#pragma once

#include <cstdint>
#include <string>

#include "cli/command_line.h"
#include "cli/failure_messages.h"
#include "iconengine/icon_image_set.h"
#include "platform/result.h"

namespace tesvarov::cli {

struct ChosenGroup {
  iconengine::IconImageSetPtr set;
  std::string group;  // "group 2", "group #101", "group ALPHA"
  std::string label;  // the same with the count where it is known: "group 2 of 3"
};

platform::Result<ChosenGroup, CommandFailure> ReadChosenGroup(const std::string& source,
                                                              const GroupChoice& choice);

// "#101" for an identifier, the text of a text name.
std::string NameLabel(const platform::ResourceName& name);

}  // namespace tesvarov::cli
