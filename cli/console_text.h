// What the command writes, in UTF-8. On a Windows console it is written as
// UTF-16 (WriteConsoleW), so that every name shows in any console code
// page; to a pipe or a file, and on Linux, the UTF-8 bytes go as they are.
#pragma once

#include <string_view>

namespace tesvarov::cli {

void WriteOut(std::string_view text);
void WriteError(std::string_view text);

// Whether standard error is a terminal or a console, where a progress bar
// may be drawn.
bool ErrorIsTerminal();

}  // namespace tesvarov::cli
