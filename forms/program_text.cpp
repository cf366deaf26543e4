/*
 * Sends the program's code-page-936 texts to window titles and drawing; each call checks the ANSI
 * code page anew, passing the bytes unchanged to the A function when it is 936 and otherwise
 * converting them for the W function.
 */
#include "forms/program_text.h"

namespace tesvarov::forms {

bool ProgramTextNeedsWideFunctions() { return GetACP() != kProgramCodePage; }

std::string AnsiFromWide(std::wstring_view text, bool* lossless) {
  return platform::win32::CodePageFromWide(text, CP_ACP, WC_NO_BEST_FIT_CHARS, lossless);
}

void SetWindowProgramText(HWND window, const char* text) {
  if (ProgramTextNeedsWideFunctions()) {
    SetWindowTextW(window, WideFromCodePage(text, kProgramCodePage).c_str());
  } else {
    SetWindowTextA(window, text);
  }
}

void DrawProgramText(HDC dc, std::string_view text, RECT* area, UINT format) {
  if (ProgramTextNeedsWideFunctions()) {
    const std::wstring wide = WideFromCodePage(text, kProgramCodePage);
    // Lengths are passed explicitly, since a string_view need not end in a NUL.
    DrawTextW(dc, wide.data(), static_cast<int>(wide.size()), area, format);
  } else {
    DrawTextA(dc, text.data(), static_cast<int>(text.size()), area, format);
  }
}

}  // namespace tesvarov::forms
