// Text names of resources as the reader hands them out and looks them up.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text_encoding.h"

namespace tesvarov::platform::modulefile {

// UTF-16 as stored in a PE resource directory, as the system's text, the
// way the engine gets names from the system: UTF-8 on Linux (an unpaired
// surrogate becomes U+FFFD); on Windows UTF-8 or the ANSI code page as
// EnumResourceNamesA gives it ('?' for a character the code page lacks), as
// `encoding` says.
std::string SystemTextFromUtf16(std::u16string_view text, TextEncoding encoding);

// Whether a stored PE name (UTF-16) equals the wanted one (system text in
// `encoding`), letters compared without regard to case as the Windows
// loader does.
bool SameUtf16Name(std::u16string_view stored, std::string_view wanted, TextEncoding encoding);

// The same for a stored NE name (ANSI bytes) and a wanted one; only ASCII
// letters are folded.
bool SameByteName(std::string_view stored, std::string_view wanted);

// FindResourceA takes a text "#123" as the integer identifier 123: digits
// after '#' up to the first non-digit. None for a text that is not of that
// form; a value of 65536 or more is reported as kNoSuchIdentifier.
inline constexpr uint32_t kNoSuchIdentifier = 0x10000;
std::optional<uint32_t> NumberedName(std::string_view text);

}  // namespace tesvarov::platform::modulefile
