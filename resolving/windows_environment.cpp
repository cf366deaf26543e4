/*
 * Supplies the variables a Wine prefix sets by default and expands %NAME% references with them.
 * WineEnvironment::Variable looks a name up, case aside, first among the fixed system folders,
 * then among folders built from the user name. The 64-bit folders count only for a 64-bit prefix.
 * ExpandVariables takes any lookup along with an opaque context, and ExpandWineVariables passes
 * the environment through that context.
 */
#include "resolving/windows_environment.h"

#include <algorithm>
#include <cctype>

namespace tesvarov::resolving {
namespace {

// Folds each byte with tolower before comparing; texts of different lengths never match.
bool SameWithoutCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

struct Fixed {
  std::string_view name;
  std::string_view value;
  bool only64Bit;
};

// The same in both kinds of prefix, or in 64-bit prefixes alone.
constexpr Fixed kFixed[] = {
    {"SystemRoot", "C:\\windows", false},
    {"windir", "C:\\windows", false},
    {"SystemDrive", "C:", false},
    {"ProgramFiles", "C:\\Program Files", false},
    {"CommonProgramFiles", "C:\\Program Files\\Common Files", false},
    {"ProgramData", "C:\\ProgramData", false},
    {"ALLUSERSPROFILE", "C:\\ProgramData", false},
    {"PUBLIC", "C:\\users\\Public", false},
    {"ProgramFiles(x86)", "C:\\Program Files (x86)", true},
    {"CommonProgramFiles(x86)", "C:\\Program Files (x86)\\Common Files", true},
    {"ProgramW6432", "C:\\Program Files", true},
    {"CommonProgramW6432", "C:\\Program Files\\Common Files", true},
};

struct UserFolder {
  std::string_view name;
  std::string_view below;  // below C:\users\NAME
};

constexpr UserFolder kUserFolders[] = {
    {"USERPROFILE", ""},
    {"APPDATA", "\\AppData\\Roaming"},
    {"LOCALAPPDATA", "\\AppData\\Local"},
    {"TEMP", "\\AppData\\Local\\Temp"},
    {"TMP", "\\AppData\\Local\\Temp"},
};

// The context is the WineEnvironment that ExpandWineVariables passed in.
std::optional<std::string> LookUpWine(std::string_view name, const void* context) {
  return static_cast<const WineEnvironment*>(context)->Variable(name);
}

}  // namespace

std::optional<std::string> WineEnvironment::Variable(std::string_view name) const {
  for (const Fixed& fixed : kFixed) {
    if (SameWithoutCase(name, fixed.name) && (is64Bit || !fixed.only64Bit)) {
      return std::string(fixed.value);
    }
  }
  // With no user name, no user variable is known, so %USERPROFILE% is left as written.
  if (user.empty()) return std::nullopt;
  if (SameWithoutCase(name, "USERNAME")) return user;
  if (SameWithoutCase(name, "HOMEDRIVE")) return std::string("C:");
  if (SameWithoutCase(name, "HOMEPATH")) return "\\users\\" + user;
  for (const UserFolder& folder : kUserFolders) {
    if (SameWithoutCase(name, folder.name)) {
      return "C:\\users\\" + user + std::string(folder.below);
    }
  }
  return std::nullopt;
}

std::string ExpandVariables(std::string_view text, VariableLookup lookup, const void* context) {
  std::string expanded;
  expanded.reserve(text.size());
  size_t at = 0;
  while (at < text.size()) {
    // Trace "x%FOO%y%SystemRoot%" with FOO unknown: "%FOO" is kept and the search restarts at its
    // closing sign. That sign then pairs with the next one, giving the unknown name "y", so "%y"
    // is kept. SystemRoot then expands, giving "x%FOO%yC:\windows".
    const size_t open = text.find('%', at);
    if (open == std::string_view::npos) break;
    const size_t close = text.find('%', open + 1);
    if (close == std::string_view::npos) break;
    expanded.append(text.substr(at, open - at));
    const std::string_view name = text.substr(open + 1, close - open - 1);
    // "%%" gives an empty name, which is never looked up; the first sign is kept and the second
    // may open the next name.
    const std::optional<std::string> value = name.empty() ? std::nullopt : lookup(name, context);
    if (value) {
      expanded += *value;
      at = close + 1;
    } else {
      // Left as written; its closing sign may open the next name.
      expanded += text.substr(open, close - open);
      at = close;
    }
  }
  // An unpaired '%' and everything after it are copied unchanged.
  expanded.append(text.substr(std::min(at, text.size())));
  return expanded;
}

std::string ExpandWineVariables(std::string_view text, const WineEnvironment& environment) {
  return ExpandVariables(text, LookUpWine, &environment);
}

}  // namespace tesvarov::resolving
