// The command's arguments as UTF-8, and how it was started.
#pragma once

#include <string>
#include <vector>

namespace tesvarov::cli {

// The arguments after the program's name. On Windows they are read wide
// (CommandLineToArgvW) and converted to UTF-8, never through the ANSI code
// page, whose best-fit table would turn a name into a look-alike.
std::vector<std::string> ProgramArguments(int argc, const char* const* argv);

// True when the command has a console of its own, as when it is opened from
// Explorer: the window closes as soon as the command ends. Always false on
// Linux.
bool HasConsoleOfItsOwn();

// Waits for a key on the console.
void WaitForKey();

}  // namespace tesvarov::cli
