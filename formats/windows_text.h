// Text as Windows files store it, turned into UTF-8: UTF-16LE (the wide
// strings of shell links) and single-byte ANSI text, read as Windows-1252,
// the code page of the western systems that write most of it. Text that is
// not whole (a lone surrogate) gives U+FFFD in its place, as Windows' own
// conversions do.
#pragma once

#include <cstdint>
#include <string>

#include "formats/byte_view.h"

namespace tesvarov::formats {

// `units` UTF-16LE code units from the start of `bytes` (the caller checked
// that they are there).
std::string Utf8OfUtf16Le(ByteView bytes, uint64_t units);

// Single-byte text in Windows-1252.
std::string Utf8OfWindows1252(ByteView bytes);

// Appends one code point as UTF-8.
void AppendUtf8(std::string& text, uint32_t codePoint);

// True when `bytes` are whole UTF-8 (no overlong forms, no surrogates).
bool IsUtf8(ByteView bytes);

}  // namespace tesvarov::formats
