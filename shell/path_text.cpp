/*
 * Takes the base name and the stem from ANSI paths, cutting each text at its first zero byte so
 * that contents of a fixed buffer stop at their end.
 */
#include "shell/path_text.h"

#include "forms/ansi_text.h"

namespace tesvarov::shell {
namespace {

// The text up to its terminating zero, if it holds one.
std::string_view Terminated(std::string_view text) { return text.substr(0, text.find('\0')); }

}  // namespace

std::string FileBaseName(std::string_view path, UINT codePage) {
  path = Terminated(path);
  const int length = static_cast<int>(path.size());
  const int n = length - forms::FindLastSeparator(path, '\\', codePage);
  // A separator count that is not above zero gives an empty name; `kept` keeps the substring
  // inside the text.
  if (n <= 0) return {};
  const int kept = n < length ? n : length;
  return std::string(path.substr(static_cast<size_t>(length - kept)));
}

std::string FileStem(std::string_view fileName, UINT codePage) {
  fileName = Terminated(fileName);
  const int length = static_cast<int>(fileName.size());
  const int n = forms::FindLastSeparator(fileName, '.', codePage) - 1;
  // A count that is not above zero gives an empty stem, which covers the header's cases of no dot
  // and a leading dot.
  if (n <= 0) return {};
  return std::string(fileName.substr(0, static_cast<size_t>(n < length ? n : length)));
}

}  // namespace tesvarov::shell
