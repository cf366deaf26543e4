#include "themes/icon_name.h"

#include <algorithm>

namespace tesvarov::themes {
namespace {

constexpr size_t kLongestName = 200;

bool IsLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsNameByte(char c) { return IsLetterOrDigit(c) || c == '_' || c == '-' || c == '.'; }

char Lowered(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// `ending` is lower-case; the text's case does not matter.
bool EndsWith(std::string_view text, std::string_view ending) {
  if (text.size() < ending.size()) return false;
  const std::string_view tail = text.substr(text.size() - ending.size());
  return std::equal(tail.begin(), tail.end(), ending.begin(),
                    [](char a, char b) { return Lowered(a) == b; });
}

bool IsSeparator(char c) {
  // Either separator, whichever system the path comes from: a Windows
  // program's path is named the same way on both.
  return c == '/' || c == '\\';
}

}  // namespace

bool IsIconName(std::string_view name) {
  if (name.empty() || name.size() > kLongestName || name.front() == '.') return false;
  if (!std::all_of(name.begin(), name.end(), IsNameByte)) return false;
  return !EndsWith(name, ".png") && !EndsWith(name, ".svg") && !EndsWith(name, ".xpm");
}

std::string IconNameOfPath(std::string_view path) {
  size_t start = path.size();
  while (start > 0 && !IsSeparator(path[start - 1])) --start;
  std::string_view file = path.substr(start);
  if (const size_t dot = file.rfind('.'); dot != std::string_view::npos && dot > 0) {
    file = file.substr(0, dot);
  }
  std::string name;
  bool dashed = false;
  for (const char c : file) {
    if (IsLetterOrDigit(c) || c == '_' || c == '.') {
      name += Lowered(c);
      dashed = false;
    } else if (!dashed) {
      name += '-';
      dashed = true;
    }
  }
  const auto trimmed = [](char c) { return c == '-' || c == '.'; };
  while (!name.empty() && trimmed(name.back())) name.pop_back();
  const auto first = std::find_if_not(name.begin(), name.end(), trimmed);
  name.erase(name.begin(), first);
  if (name.size() > kLongestName) name.resize(kLongestName);
  while (!name.empty() && trimmed(name.back())) name.pop_back();
  // The ending the lookup adds, written by the user in the file's own name.
  if (name.empty() || !IsIconName(name)) return "program";
  return name;
}

}  // namespace tesvarov::themes
