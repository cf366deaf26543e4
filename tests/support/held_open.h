// Whether this process still holds a file open: a check that a call let go
// of its source.
#pragma once

#include <string>

namespace tesvarov::testing {

// On Windows, whether the file refuses an open with share mode 0; on Linux,
// whether a descriptor of this process (/proc/self/fd) names the file.
bool HeldOpenHere(const std::string& path);

}  // namespace tesvarov::testing
