// Text as the engine gets it from the system: UTF-8 on Linux, the ANSI
// code page on Windows.
#pragma once

#include <string>
#include <string_view>

namespace tesvarov::testing {

std::string SystemTextFromUtf8(std::string_view utf8);

}  // namespace tesvarov::testing
