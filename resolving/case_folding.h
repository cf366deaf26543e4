// Names compared as Windows compares them in a path: without case, each
// character upper-cased alone. Covers ASCII, Latin-1, Latin Extended-A,
// Greek and Cyrillic; other characters compare as they are.
#pragma once

#include <string_view>

namespace tesvarov::resolving {

// Both names in UTF-8; bytes that are not UTF-8 compare as they are.
bool SameNameWithoutCase(std::string_view a, std::string_view b);

}  // namespace tesvarov::resolving
