// The program's directory: where its executable file lies, without a
// trailing backslash ("C:" in a drive root). Fixed when the facility is
// prepared, and made the process's current directory then.
#pragma once

#include <string>

namespace tesvarov::forms {

// False when the system does not report the executable's whole path.
bool PrepareFacility();
// A new copy of the program's directory.
std::string ProgramDirectory();
void SetProgramDirectoryForTesting(const std::string& directory);

}  // namespace tesvarov::forms
