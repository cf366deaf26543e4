#include "forms/program_text.h"

namespace tesvarov::forms {

bool ProgramTextNeedsWideFunctions() { return GetACP() != kProgramCodePage; }

std::wstring WideFromCodePage(std::string_view bytes, UINT codePage) {
  if (bytes.empty()) return {};
  const int length = static_cast<int>(bytes.size());
  const int needed = MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0);
  if (needed <= 0) return {};
  std::wstring wide(static_cast<size_t>(needed), L'\0');
  MultiByteToWideChar(codePage, 0, bytes.data(), length, wide.data(), needed);
  return wide;
}

std::string AnsiFromWide(std::wstring_view text, bool* lossless) {
  *lossless = true;
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  BOOL usedDefault = FALSE;
  const int needed = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), length, nullptr,
                                         0, nullptr, &usedDefault);
  if (needed <= 0) {
    *lossless = false;
    return {};
  }
  std::string ansi(static_cast<size_t>(needed), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), length, ansi.data(), needed,
                      nullptr, &usedDefault);
  if (usedDefault) *lossless = false;
  return ansi;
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
    DrawTextW(dc, wide.data(), static_cast<int>(wide.size()), area, format);
  } else {
    DrawTextA(dc, text.data(), static_cast<int>(text.size()), area, format);
  }
}

}  // namespace tesvarov::forms
