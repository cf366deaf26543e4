// The arguments of tesvarov-extract, parsed and checked.
#pragma once

#include <cstdint>
#include <string>

namespace tesvarov::cli {

enum class Action { kExtract, kCopyToClipboard, kList, kExtractAll, kHelp, kVersion };

struct CommandLine {
  Action action = Action::kHelp;
  std::string source;
  std::string target;  // the file for kExtract, the folder for kExtractAll
  int32_t groupNumber = 1;
};

// False with a one-line `problem` when the arguments are not a valid use.
bool ParseCommandLine(int argc, const char* const* argv, CommandLine* command,
                      std::string* problem);

extern const char kUsage[];

}  // namespace tesvarov::cli
