#include "cli/command_line.h"

#include <cstring>
#include <vector>

namespace tesvarov::cli {
namespace {

bool ParseGroupNumber(const char* text, int32_t* number) {
  if (*text == '\0') return false;
  int64_t value = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return false;
    value = value * 10 + (*c - '0');
    if (value > INT32_MAX) return false;
  }
  if (value < 1) return false;
  *number = static_cast<int32_t>(value);
  return true;
}

}  // namespace

const char kUsage[] =
    "usage:\n"
    "  tesvarov-extract SOURCE TARGET [--group N]       write icon group N (default 1) to TARGET;\n"
    "                                                   TARGET's kind picks .ico or .bmp\n"
    "  tesvarov-extract SOURCE --clipboard [--group N]  put the first image of group N on the "
    "clipboard\n"
    "  tesvarov-extract --list SOURCE                   one line per icon group\n"
    "  tesvarov-extract --all SOURCE DIR                every group to DIR/STEM-G.ico\n"
    "  tesvarov-extract --help | --version\n"
    "SOURCE is an .ico file or a module (.exe, .dll, .icl), told apart by the last three\n"
    "letters of its name.\n";

bool ParseCommandLine(int argc, const char* const* argv, CommandLine* command,
                      std::string* problem) {
  *command = CommandLine{};
  std::vector<std::string> operands;
  bool clipboard = false, list = false, all = false, help = false, version = false;
  bool groupGiven = false, optionsEnded = false;

  for (int i = 1; i < argc; ++i) {
    const char* argument = argv[i];
    if (optionsEnded || argument[0] != '-' || std::strcmp(argument, "-") == 0) {
      operands.emplace_back(argument);
    } else if (std::strcmp(argument, "--") == 0) {
      optionsEnded = true;
    } else if (std::strcmp(argument, "--clipboard") == 0) {
      clipboard = true;
    } else if (std::strcmp(argument, "--list") == 0) {
      list = true;
    } else if (std::strcmp(argument, "--all") == 0) {
      all = true;
    } else if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
      help = true;
    } else if (std::strcmp(argument, "--version") == 0) {
      version = true;
    } else if (std::strcmp(argument, "--group") == 0 ||
               std::strncmp(argument, "--group=", 8) == 0) {
      const char* value = nullptr;
      if (argument[7] == '=') {
        value = argument + 8;
      } else if (i + 1 < argc) {
        value = argv[++i];
      } else {
        *problem = "--group needs a number";
        return false;
      }
      if (!ParseGroupNumber(value, &command->groupNumber)) {
        *problem = std::string("--group needs a whole number from 1, not '") + value + "'";
        return false;
      }
      groupGiven = true;
    } else {
      *problem = std::string("unknown option ") + argument;
      return false;
    }
  }

  const int actions = int{clipboard} + int{list} + int{all} + int{help} + int{version};
  if (actions > 1) {
    *problem = "--clipboard, --list, --all, --help and --version go alone";
    return false;
  }
  if (help || version) {
    if (!operands.empty() || groupGiven) {
      *problem = help ? "--help takes no arguments" : "--version takes no arguments";
      return false;
    }
    command->action = help ? Action::kHelp : Action::kVersion;
    return true;
  }
  if ((list || all) && groupGiven) {
    *problem = list ? "--list takes no --group" : "--all takes no --group";
    return false;
  }

  size_t wanted = 2;
  if (clipboard) {
    command->action = Action::kCopyToClipboard;
    wanted = 1;
  } else if (list) {
    command->action = Action::kList;
    wanted = 1;
  } else if (all) {
    command->action = Action::kExtractAll;
  } else {
    command->action = Action::kExtract;
  }
  if (operands.size() != wanted) {
    *problem = operands.size() < wanted ? "too few arguments" : "too many arguments";
    return false;
  }
  command->source = operands[0];
  if (wanted == 2) command->target = operands[1];
  if (command->source.empty() || (wanted == 2 && command->target.empty())) {
    *problem = "empty file name";
    return false;
  }
  return true;
}

}  // namespace tesvarov::cli
