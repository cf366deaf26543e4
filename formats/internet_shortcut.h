// An internet shortcut (.url): an INI file whose [InternetShortcut] section
// names the address and, with IconFile= and IconIndex=, the icon. The text
// is UTF-8 (with or without its byte order mark) or, when it is not, the
// ANSI code page, read as Windows-1252; UTF-16LE with its mark is read too.
// Sections and keys compare without case, as GetPrivateProfileString does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "formats/byte_view.h"
#include "formats/layout_problem.h"

namespace tesvarov::formats {

inline constexpr uint64_t kInternetShortcutMaxSize = 1U << 20;

struct InternetShortcut {
  std::optional<std::string> url;
  std::optional<std::string> iconFile;
  // IconIndex= as GetPrivateProfileInt reads it: an optional sign and the
  // digits that follow; 0 when the key is missing.
  int32_t iconIndex = 0;
};

// kBadSignature when there is no [InternetShortcut] section.
std::variant<InternetShortcut, LayoutProblem> ParseInternetShortcut(ByteView bytes);

}  // namespace tesvarov::formats
