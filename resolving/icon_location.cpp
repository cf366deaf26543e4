/*
 * Parses an icon location "path,index" into its path and its signed 32-bit index.
 */
#include "resolving/icon_location.h"

namespace tesvarov::resolving {
namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::optional<int32_t> IndexOf(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // At most ten digits, so the int64 cannot overflow before the range check; 2147483648 passes
  // here but fails below, while -2147483648 fits.
  if (text.empty() || text.size() > 10) return std::nullopt;
  int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(value);
}

}  // namespace

std::optional<IconLocation> ParseIconLocation(std::string_view text) {
  // The last comma splits, so a path with commas survives: "a,b.dll,3" gives path a,b.dll and
  // index 3.
  const size_t comma = text.rfind(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const std::optional<int32_t> index = IndexOf(Trimmed(text.substr(comma + 1)));
  if (!index) return std::nullopt;
  std::string_view path = Trimmed(text.substr(0, comma));
  // Quotes are dropped only when they enclose the whole trimmed path; a bare "" leaves an empty
  // path, which is refused.
  if (path.size() >= 2 && path.front() == '"' && path.back() == '"') {
    path = path.substr(1, path.size() - 2);
  }
  if (path.empty()) return std::nullopt;
  return IconLocation{std::string(path), *index};
}

}  // namespace tesvarov::resolving
