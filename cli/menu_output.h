// A program's menu icon and entry: its icon group written into an icon theme
// at every size (themes::WriteIconTheme) and, when asked, a desktop entry
// that starts it under Wine (themes::WriteDesktopEntry).
#pragma once

#include <optional>
#include <string>

#include "cli/command_line.h"
#include "cli/failure_messages.h"
#include "platform/result.h"

namespace tesvarov::cli {

struct MenuJob {
  std::string themeFolder;                 // --theme
  std::optional<std::string> entryFolder;  // --desktop-entry
  std::string prefix;                      // --prefix: for Windows paths and the entries' Exec
};

struct MenuOutput {
  std::string written;   // "wrote ..." lines for stdout
  std::string problems;  // lines for sizes that were skipped, for stderr
};

// One source's whole step, as the single command and each source of a batch
// take it: the group `choice` names, into the theme as `iconName`, then the
// entry (for a module; an icon file starts no program, which is told among
// the problems). `shown` names the source in messages.
platform::Result<MenuOutput, CommandFailure> WriteMenuIcon(const MenuJob& job,
                                                           const std::string& source,
                                                           const std::string& shown,
                                                           const GroupChoice& choice,
                                                           const std::string& iconName);

// The icon name a source gets unless one is given: themes::IconNameOfPath.
std::string IconNameOfSource(const std::string& source);

}  // namespace tesvarov::cli
