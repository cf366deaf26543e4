// The program's own texts are GBK (code page 936). On a system whose ANSI
// code page is 936 they go to the A functions byte for byte; elsewhere they
// are converted and shown through the W functions so that they still read
// correctly.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "platform/text/code_page_text.h"

namespace tesvarov::forms {

inline constexpr UINT kProgramCodePage = 936;

// True when the system's ANSI code page is not the program's.
bool ProgramTextNeedsWideFunctions();

using platform::win32::WideFromCodePage;
// Converts to the ANSI code page; *lossless is false when a character has
// no ANSI form (a path with such a character cannot be used by the A calls).
std::string AnsiFromWide(std::wstring_view text, bool* lossless);

// Sets a window's text from program text.
void SetWindowProgramText(HWND window, const char* text);
// Draws program text with DrawTextA or, converted, DrawTextW.
void DrawProgramText(HDC dc, std::string_view text, RECT* area, UINT format);

}  // namespace tesvarov::forms
