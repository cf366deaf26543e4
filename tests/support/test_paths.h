// Folders of the test run, spelled as the program under test sees them
// (drive Z: under Wine).
#pragma once

#include <string>

namespace tesvarov::testing {

// A fixture made by the project's scripts, by its path under fixtures/.
std::string FixturePath(const std::string& relative);
// A new, empty folder for the running test, removed and made afresh.
std::string ScratchDir();
// A folder whose files outlive the test run, for real clients to check.
std::string OutputDir(const std::string& name);
// Joins a folder and a file name with the platform's separator.
std::string JoinPath(const std::string& folder, const std::string& name);

}  // namespace tesvarov::testing
