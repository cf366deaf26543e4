/*
 * Reads a .url file as the Windows profile functions would. TextOf turns the bytes into UTF-8 by
 * their mark or their content. ParseInternetShortcut then walks the lines, tracks whether the
 * current section is [InternetShortcut], and keeps the first URL, IconFile and IconIndex found
 * there. Files over the size cap are refused before any conversion, and files without the section
 * are refused after the walk.
 */
#include "formats/internet_shortcut.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string_view>

#include "formats/windows_text.h"

namespace tesvarov::formats {
namespace {

std::string_view Trimmed(std::string_view text) {
  // Only spaces, tabs and carriage returns count as blank, so a CRLF line loses its CR here.
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

bool SameWithoutCase(std::string_view a, std::string_view b) {
  // The four-iterator std::equal also compares lengths, so a prefix never matches.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

// Stops at the first character that is not a digit; saturates rather than
// wrapping.
int32_t ProfileInteger(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') break;
    // The cap at 2^31 keeps value * 10 inside int64_t however many digits follow. "-2147483648"
    // gives INT32_MIN, "99999999999" gives INT32_MAX after the clamp, and "12ab" gives 12.
    value = std::min<int64_t>(value * 10 + (c - '0'), int64_t{1} << 31);
  }
  if (negative) value = -value;
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

std::string TextOf(ByteView bytes) {
  static constexpr uint8_t kUtf8Mark[] = {0xEF, 0xBB, 0xBF};
  static constexpr uint8_t kUtf16Mark[] = {0xFF, 0xFE};
  if (bytes.Matches(0, kUtf8Mark)) {
    // Matches saw 3 bytes, so From(3) always has a value.
    const ByteView rest = *bytes.From(3);
    return IsUtf8(rest) ? std::string(rest.bytes().begin(), rest.bytes().end())
                        : Utf8OfWindows1252(rest);
  }
  if (bytes.Matches(0, kUtf16Mark)) {
    const ByteView rest = *bytes.From(2);
    // The count passed is rest.size() / 2, so 5 bytes after the mark give 2.
    return Utf8OfUtf16Le(rest, rest.size() / 2);
  }
  // Without a mark, valid UTF-8 is taken as it is and anything else is converted from
  // Windows-1252.
  if (IsUtf8(bytes)) return {bytes.bytes().begin(), bytes.bytes().end()};
  return Utf8OfWindows1252(bytes);
}

}  // namespace

std::variant<InternetShortcut, LayoutProblem> ParseInternetShortcut(ByteView bytes) {
  if (bytes.size() > kInternetShortcutMaxSize) return LayoutProblem::kTooLarge;
  const std::string text = TextOf(bytes);
  InternetShortcut shortcut;
  bool seenSection = false;
  bool inSection = false;
  bool seenIndex = false;
  std::string_view rest = text;
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    const std::string_view line = Trimmed(rest.substr(0, end));
    // The last line may lack a newline; npos then empties rest, and the loop ends after that line.
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      const size_t close = line.find(']');
      const std::string_view name =
          line.substr(1, close == std::string_view::npos ? line.size() - 1 : close - 1);
      // Any other section header turns inSection off, so its keys are skipped until another
      // [InternetShortcut] header.
      inSection = SameWithoutCase(Trimmed(name), "InternetShortcut");
      seenSection = seenSection || inSection;
      continue;
    }
    const size_t equals = line.find('=');
    // Comments, lines outside the section and lines with no '=' are skipped.
    if (!inSection || equals == std::string_view::npos) continue;
    const std::string_view key = Trimmed(line.substr(0, equals));
    // A value is a C string to the profile functions: it ends at a NUL.
    std::string_view value = line.substr(equals + 1);
    value = Trimmed(value.substr(0, value.find('\0')));
    // The first of a key counts, as GetPrivateProfileString finds it.
    if (SameWithoutCase(key, "URL") && !shortcut.url) {
      shortcut.url = std::string(value);
    } else if (SameWithoutCase(key, "IconFile") && !shortcut.iconFile) {
      shortcut.iconFile = std::string(value);
    } else if (SameWithoutCase(key, "IconIndex") && !seenIndex) {
      shortcut.iconIndex = ProfileInteger(value);
      seenIndex = true;
    }
  }
  // Empty files and files with only comments end here too.
  if (!seenSection) return LayoutProblem::kBadSignature;
  return shortcut;
}

}  // namespace tesvarov::formats
