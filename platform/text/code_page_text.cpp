/*
 * Converts text between a Windows code page and UTF-16 in two passes each: one call learns the
 * length, the second fills a string of exactly that size.
 */
#include "platform/text/code_page_text.h"

namespace tesvarov::platform::win32 {

std::wstring WideFromCodePage(std::string_view bytes, UINT codePage) {
  // Empty input is answered at once, before the conversion is asked for a length of zero.
  if (bytes.empty()) return {};
  const int length = static_cast<int>(bytes.size());
  const int needed = MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0);
  if (needed <= 0) return {};
  std::wstring wide(static_cast<size_t>(needed), L'\0');
  MultiByteToWideChar(codePage, 0, bytes.data(), length, wide.data(), needed);
  return wide;
}

std::string CodePageFromWide(std::wstring_view text, UINT codePage, DWORD flags, bool* lossless) {
  if (lossless != nullptr) *lossless = true;
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  BOOL usedDefault = FALSE;
  // The default-character flag is watched only when the caller asks about losses; otherwise null
  // goes in.
  BOOL* watched = lossless != nullptr ? &usedDefault : nullptr;
  const int needed =
      WideCharToMultiByte(codePage, flags, text.data(), length, nullptr, 0, nullptr, watched);
  if (needed <= 0) {
    // Nothing converting counts as a loss.
    if (lossless != nullptr) *lossless = false;
    return {};
  }
  std::string out(static_cast<size_t>(needed), '\0');
  WideCharToMultiByte(codePage, flags, text.data(), length, out.data(), needed, nullptr, watched);
  // usedDefault set by either call marks a character replaced by the code page's default.
  if (lossless != nullptr && usedDefault) *lossless = false;
  return out;
}

}  // namespace tesvarov::platform::win32
