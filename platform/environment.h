// The process's environment, for sources that name paths through it (a
// shell link's %ProgramFiles%, the Wine prefix of WINEPREFIX). Text in
// UTF-8.
#pragma once

#include <optional>
#include <string>

#include "platform/result.h"

namespace tesvarov::platform {

// The variable's value; none when it is not set.
std::optional<std::string> EnvironmentVariable(const char* name);

#ifdef _WIN32
// %VARIABLES% expanded as the system expands them (ExpandEnvironmentStringsW).
Result<std::string> ExpandSystemEnvironment(const std::string& text);
#endif

}  // namespace tesvarov::platform
