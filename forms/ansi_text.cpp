/*
 * Walks ANSI byte strings one character at a time, skipping the trail byte of each double-byte
 * character, so a backslash-valued trail byte is never taken for a separator.
 */
#include "forms/ansi_text.h"

namespace tesvarov::forms {

int FindLastSeparator(std::string_view text, char separator, UINT codePage) {
  int found = -1;
  for (size_t at = 0; at < text.size(); ++at) {
    const char byte = text[at];
    // A NUL ends the text even inside the view.
    if (byte == '\0') break;
    if (IsDBCSLeadByteEx(codePage, static_cast<BYTE>(byte))) {
      ++at;  // the trail byte is never compared
      if (at >= text.size() || text[at] == '\0') break;
      continue;
    }
    if (byte == separator) found = static_cast<int>(at) + 1;
  }
  return found;
}

std::string DirectoryOfPath(std::string_view path, UINT codePage) {
  const int slash = FindLastSeparator(path, '\\', codePage);
  // The result is 1-based, so "C:\app.exe" gives 3, and substr(0, 2) keeps "C:".
  if (slash < 1) return {};
  return std::string(path.substr(0, static_cast<size_t>(slash - 1)));
}

}  // namespace tesvarov::forms
