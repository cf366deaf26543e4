// Paths and names between the caller's encoding and the system's UTF-16.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "platform/result.h"
#include "platform/text_encoding.h"

namespace tesvarov::platform::win32 {

// The path as the wide calls take it: from the ANSI code page or from
// UTF-8, and, when it is too long for the plain form, made absolute in the
// \\?\ form, which the system takes up to its whole length. kNotFound with
// ERROR_NO_UNICODE_TRANSLATION when the bytes are not text of the encoding.
Result<std::wstring> WidePath(TextEncoding encoding, const char* path);

// A name the system gave, in the caller's encoding. kNotFound with
// ERROR_NO_UNICODE_TRANSLATION when the encoding cannot spell it: a
// character the code page lacks, or UTF-16 that is not whole (a lone
// surrogate) for UTF-8; no path in that encoding names it.
Result<std::string> TextFromWide(TextEncoding encoding, std::wstring_view wide);

}  // namespace tesvarov::platform::win32
