// Text between a code page and UTF-16, through MultiByteToWideChar and
// WideCharToMultiByte (each asked for the length first).
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace tesvarov::platform::win32 {

// Empty when the bytes do not convert.
std::wstring WideFromCodePage(std::string_view bytes, UINT codePage);

// `flags` as WideCharToMultiByte takes them. With `lossless` given, it is
// false when a character has no form in the code page or nothing converts.
std::string CodePageFromWide(std::wstring_view text, UINT codePage, DWORD flags, bool* lossless);

}  // namespace tesvarov::platform::win32
