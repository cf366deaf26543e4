// %VARIABLES% in Windows paths, expanded as ExpandEnvironmentStrings does:
// names compare without case, and a name that is not set stays as it is
// written, with its percent signs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tesvarov::resolving {

// What Wine sets in a prefix for the program that reads a link: a 64-bit
// program in a 64-bit prefix (the desktop's shell), any in a 32-bit one.
// Checked against `wine cmd /c set` and a 64-bit program's own environment.
struct WineEnvironment {
  bool is64Bit = true;
  std::string user;  // the folder under drive_c/users; empty when unknown

  std::optional<std::string> Variable(std::string_view name) const;
};

using VariableLookup = std::optional<std::string> (*)(std::string_view name, const void* context);

std::string ExpandVariables(std::string_view text, VariableLookup lookup, const void* context);

// Expanded with a prefix's variables.
std::string ExpandWineVariables(std::string_view text, const WineEnvironment& environment);

}  // namespace tesvarov::resolving
