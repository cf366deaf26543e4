/*
 * Parses tesvarov-extract's arguments in two stages. ParseWithLibrary lets CLI11 gather the flags,
 * the value options and the operands into RawOptions, refusing only empty values and unknown
 * options. ParseCommandLine then decides which options may go together and picks the one action.
 * It also turns numbers and names into values and splits the operands into sources and a target.
 * Every refusal sets a one-line problem and returns false. For an option given more than once, its
 * last value is the one that counts.
 */
#include "cli/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>

#include "themes/icon_name.h"

namespace tesvarov::cli {
namespace {

// Takes decimal digits only, with no sign or spaces, and stops as soon as the value passes
// `largest`. With the callers' limits (INT32_MAX or 65535), the int64 running value therefore
// cannot overflow. "007" gives 7. "0" and "70000" with a limit of 65535 give nothing; the latter
// fails at its fifth digit.
std::optional<int32_t> WholeNumberFromOne(const std::string& text, int64_t largest) {
  if (text.empty()) return std::nullopt;
  int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > largest) return std::nullopt;
  }
  if (value < 1) return std::nullopt;
  return static_cast<int32_t>(value);
}

// The values as given, checked after parsing so that each gets its own words.
struct RawOptions {
  bool clipboard = false, list = false, all = false, help = false, version = false;
  bool json = false;
  // Each vector gathers every occurrence of its option, and later checks read back() for the value
  // that counts.
  std::vector<std::string> group, name, size, png, theme, entry, iconName, prefix;
  std::vector<std::string> operands;
};

// Options that take a value, with what the value must be.
struct ValueOption {
  const char* flag;
  const char* needs;
  // Through this member pointer a single loop registers each value option and checks each one for
  // emptiness.
  std::vector<std::string> RawOptions::*values;
};
constexpr ValueOption kValueOptions[] = {
    {"--group", "a number", &RawOptions::group},
    {"--name", "a resource name", &RawOptions::name},
    {"--size", "a number", &RawOptions::size},
    {"--png", "a size", &RawOptions::png},
    {"--prefix", "a Wine prefix", &RawOptions::prefix},
    {"--theme", "a folder", &RawOptions::theme},
    {"--desktop-entry", "a folder", &RawOptions::entry},
    {"--icon-name", "an icon name", &RawOptions::iconName},
};

// Windows' way to ask a command for its help.
bool AsksForWindowsHelp(const std::string& argument) {
#ifdef _WIN32
  return argument == "/?";
#else
  (void)argument;
  return false;
#endif
}

bool ParseWithLibrary(const std::vector<std::string>& arguments, RawOptions* raw,
                      std::string* problem) {
  CLI::App app{"", "tesvarov-extract"};
  // Called with no names, this removes CLI11's own help flag, so that -h and --help become a plain
  // flag that ParseCommandLine handles.
  app.set_help_flag();
  // Arguments CLI11 does not know are kept in remaining() instead of throwing, so that they can be
  // worded as "unknown option".
  app.allow_extras();
  // CLI11 would take "/name" for an option on Windows; a rooted path is a path.
  app.allow_windows_style_options(false);
  app.add_flag("--clipboard", raw->clipboard);
  app.add_flag("--list", raw->list);
  app.add_flag("--all", raw->all);
  app.add_flag("-h,--help", raw->help);
  app.add_flag("--version", raw->version);
  app.add_flag("--json", raw->json);
  // A value option given without its value takes an empty one, so that it
  // is told apart by what it holds rather than by the parser's words.
  for (const ValueOption& option : kValueOptions) {
    // Each value option takes zero or one value per occurrence, so an argument after its value
    // falls to the operands.
    app.add_option(option.flag, raw->*option.values)->expected(0, 1)->allow_extra_args(false);
  }
  // Every argument that is not an option is gathered here as an operand.
  app.add_option("operands", raw->operands);
  // CLI11 takes the arguments last first.
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  for (std::string& argument : reversed) {
    // Only on Windows does "/?" become "--help"; elsewhere it stays an operand.
    if (AsksForWindowsHelp(argument)) argument = "--help";
  }
  try {
    app.parse(reversed);
  } catch (const CLI::ParseError& error) {
    *problem = error.what();
    return false;
  }
  for (const ValueOption& option : kValueOptions) {
    // A trailing "--group" with no value arrives here empty and gives "--group needs a number".
    const std::vector<std::string>& values = raw->*option.values;
    if (std::any_of(values.begin(), values.end(),
                    [](const auto& value) { return value.empty(); })) {
      *problem = std::string(option.flag) + " needs " + option.needs;
      return false;
    }
  }
  for (const std::string& extra : app.remaining()) {
    // A bare "--" that is left over is not reported as an unknown option.
    if (extra == "--") continue;
    *problem = "unknown option " + extra;
    return false;
  }
  return true;
}

// The upper bound is named only when it is below INT32_MAX. So "--size 0" gives "--size needs a
// whole number from 1 to 65535, not '0'", and "--group x" gives "--group needs a whole number from
// 1, not 'x'".
bool CheckNumber(const char* flag, const std::string& value, int64_t largest,
                 std::optional<int32_t>* number, std::string* problem) {
  *number = WholeNumberFromOne(value, largest);
  if (!*number) {
    *problem = std::string(flag) + " needs a whole number from 1" +
               (largest < INT32_MAX ? " to " + std::to_string(largest) : std::string()) +
               ", not '" + value + "'";
    return false;
  }
  return true;
}

}  // namespace

const char kUsage[] =
    "usage:\n"
    "  tesvarov-extract SOURCE TARGET [--group N | --name NAME] [--size S]\n"
    "      one icon group to TARGET: .ico, .bmp (its first image) or .png (size S)\n"
    "  tesvarov-extract SOURCE --clipboard [--group N | --name NAME]\n"
    "      the group's first image to the clipboard\n"
    "  tesvarov-extract --list [--json] SOURCE\n"
    "      each icon group with its images\n"
    "  tesvarov-extract --all [--png SIZE] SOURCE... DIR\n"
    "      every group of every SOURCE (folders walked) to DIR, as .ico or PNG\n"
    "  tesvarov-extract --theme DIR [--group N | --name NAME] [--icon-name ICON]\n"
    "                   [--desktop-entry DIR2] SOURCE\n"
    "      the group at every size into DIR/hicolor/NxN/apps/ICON.png, and an entry\n"
    "      DIR2/ICON.desktop that starts it with wine; with --all, every program\n"
    "  tesvarov-extract --help | --version\n"
    "SOURCE: an .ico file or a module, told by its content; or a shortcut (.lnk,\n"
    ".url) or PATH,INDEX, read through the icon it names (its own group unless\n"
    "--group or --name). Their Windows paths are looked up in the Wine prefix above\n"
    "the shortcut, else --prefix DIR, else WINEPREFIX; --all over a prefix reads its\n"
    "Start Menu. An installer (.msi) gives its Icon table's rows as groups named by\n"
    "the rows, the product's icon first. N counts groups from 1 as Windows\n"
    "enumerates them; NAME is 101 or #101 (an identifier) or TEXT.\n";

// "+101" is the text "101". "#101" and "-101" are the identifier 101, and "#0", "#70000" and
// "#abc" give nothing. "0" and "70000" are not identifiers and are not forced, so they become
// texts.
std::optional<platform::ResourceName> ParseResourceName(const std::string& text) {
  if (text.empty()) return std::nullopt;
  if (text[0] == '+') return platform::ResourceName::FromText(text.substr(1));
  const bool forcedNumber = text[0] == '-' || text[0] == '#';
  const std::string digits = forcedNumber ? text.substr(1) : text;
  const std::optional<int32_t> id = WholeNumberFromOne(digits, 0xFFFF);
  if (id) return platform::ResourceName::FromId(static_cast<uint16_t>(*id));
  if (forcedNumber) return std::nullopt;
  return platform::ResourceName::FromText(text);
}

bool ParseCommandLine(const std::vector<std::string>& arguments, CommandLine* command,
                      std::string* problem) {
  *command = CommandLine{};
  RawOptions raw;
  if (!ParseWithLibrary(arguments, &raw, problem)) return false;

  // Each bool counts as 0 or 1, so any two of these flags together are refused.
  const int actions =
      int{raw.clipboard} + int{raw.list} + int{raw.all} + int{raw.help} + int{raw.version};
  if (actions > 1) {
    *problem = "--clipboard, --list, --all, --help and --version go alone";
    return false;
  }
  // --json counts here even though it is a flag, so that "--help --json" is refused.
  const bool anyValue = !raw.group.empty() || !raw.name.empty() || !raw.size.empty() ||
                        !raw.png.empty() || raw.json || !raw.theme.empty() || !raw.entry.empty() ||
                        !raw.iconName.empty() || !raw.prefix.empty();
  // --help and --version accept no operands and no other options at all.
  if (raw.help || raw.version) {
    if (!raw.operands.empty() || anyValue) {
      *problem = raw.help ? "--help takes no arguments" : "--version takes no arguments";
      return false;
    }
    command->action = raw.help ? Action::kHelp : Action::kVersion;
    return true;
  }

  const bool theme = !raw.theme.empty();
  if (theme && (raw.clipboard || raw.list)) {
    *problem = "--theme goes with one SOURCE or with --all";
    return false;
  }
  if (!raw.entry.empty() && !theme) {
    *problem = "--desktop-entry goes with --theme";
    return false;
  }
  // --icon-name names a single icon, so it is refused for a theme batch over several sources.
  if (!raw.iconName.empty() && (!theme || raw.all)) {
    *problem = "--icon-name goes with --theme and one SOURCE";
    return false;
  }
  if (theme && !raw.png.empty()) {
    *problem = "--png and --theme go alone";
    return false;
  }
  // Only the last --icon-name is checked, because it is the only one that is used.
  if (!raw.iconName.empty() && !themes::IsIconName(raw.iconName.back())) {
    *problem = "--icon-name needs ASCII letters, digits, '_', '-' and '.' (not first), not '" +
               raw.iconName.back() + "'";
    return false;
  }
  if (theme) {
    command->themeFolder = raw.theme.back();
    if (!raw.entry.empty()) command->entryFolder = raw.entry.back();
    if (!raw.iconName.empty()) command->iconName = raw.iconName.back();
  }

  // The first three flags exclude each other by now. --theme with --all therefore stays
  // kExtractAll, with themeFolder set above.
  if (raw.clipboard) {
    command->action = Action::kCopyToClipboard;
  } else if (raw.list) {
    command->action = Action::kList;
  } else if (raw.all) {
    command->action = Action::kExtractAll;
  } else if (theme) {
    command->action = Action::kTheme;
  } else {
    command->action = Action::kExtract;
  }
  // Only actions that read a single group accept --group or --name.
  const bool picksGroup = command->action == Action::kExtract ||
                          command->action == Action::kCopyToClipboard ||
                          command->action == Action::kTheme;
  if (!picksGroup && (!raw.group.empty() || !raw.name.empty())) {
    *problem = std::string(raw.list ? "--list" : "--all") + " takes no " +
               (raw.group.empty() ? "--name" : "--group");
    return false;
  }
  if (!raw.group.empty() && !raw.name.empty()) {
    *problem = "--group and --name go alone";
    return false;
  }
  if (raw.json && command->action != Action::kList) {
    *problem = "--json goes with --list";
    return false;
  }
  if (!raw.png.empty() && command->action != Action::kExtractAll) {
    *problem = "--png goes with --all";
    return false;
  }
  if (!raw.size.empty() && command->action != Action::kExtract) {
    *problem = "--size goes with a .png TARGET";
    return false;
  }
  std::optional<int32_t> number;
  if (!raw.group.empty()) {
    // --group accepts any number up to INT32_MAX; it is checked against the group count only when
    // the source is read.
    if (!CheckNumber("--group", raw.group.back(), INT32_MAX, &number, problem)) return false;
    command->group.number = *number;
    command->group.given = true;
  }
  if (!raw.name.empty()) {
    command->group.name = ParseResourceName(raw.name.back());
    if (!command->group.name) {
      *problem =
          "--name needs a text or an identifier from 1 to 65535, not '" + raw.name.back() + "'";
      return false;
    }
    command->group.given = true;
  }
  if (!raw.prefix.empty()) command->prefix = raw.prefix.back();
  // Sizes beyond the largest image an icon can hold would only scale nothing.
  constexpr int64_t kLargestSize = 65535;
  if (!raw.size.empty() &&
      !CheckNumber("--size", raw.size.back(), kLargestSize, &command->size, problem)) {
    return false;
  }
  if (!raw.png.empty() &&
      !CheckNumber("--png", raw.png.back(), kLargestSize, &command->pngSize, problem)) {
    return false;
  }
  command->json = raw.json;

  // kExtract needs SOURCE and TARGET; every other action needs at least one operand.
  const size_t given = raw.operands.size();
  const size_t wanted = command->action == Action::kExtract ? 2 : 1;
  // A theme batch writes into --theme's folder: every operand is a source.
  const bool batchWithTarget = command->action == Action::kExtractAll && !theme;
  // A batch without --theme needs at least one source plus its DIR. With --theme, every operand is
  // a source, so one operand is enough.
  if (batchWithTarget ? given < 2 : given < wanted) {
    *problem = "too few arguments";
    return false;
  }
  // Only kExtractAll accepts more operands than it needs.
  if (command->action != Action::kExtractAll && given > wanted) {
    *problem = "too many arguments";
    return false;
  }
  for (std::string& operand : raw.operands) {
    if (operand.empty()) {
      *problem = "empty file name";
      return false;
    }
#ifdef _WIN32
    // Printed as the user gave them, with the separators Windows shows.
    std::replace(operand.begin(), operand.end(), '/', '\\');
#endif
  }
  // The last operand is the target: "--all a.exe b.dll out" gives the sources a.exe and b.dll and
  // the target out.
  if (command->action == Action::kExtract || batchWithTarget) {
    command->target = raw.operands.back();
    raw.operands.pop_back();
  }
  command->sources = std::move(raw.operands);
  return true;
}

}  // namespace tesvarov::cli
