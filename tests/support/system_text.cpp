/*
 * Converts UTF-8 into the text the system hands the engine: unchanged off Windows, and on Windows
 * through UTF-16 into the active ANSI code page.
 */
#include "tests/support/system_text.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace tesvarov::testing {

std::string SystemTextFromUtf8(std::string_view utf8) {
#ifdef _WIN32
  const int size = static_cast<int>(utf8.size());
  // Each conversion runs twice, first with no buffer to learn the length, then to fill a buffer of
  // exactly that length.
  std::wstring wide(
      static_cast<size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0)), L'\0');
  // The length is given explicitly rather than as -1, so no terminating null is counted and the
  // strings hold the text alone.
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), static_cast<int>(wide.size()));
  const int wideSize = static_cast<int>(wide.size());
  std::string ansi(static_cast<size_t>(WideCharToMultiByte(CP_ACP, 0, wide.data(), wideSize,
                                                           nullptr, 0, nullptr, nullptr)),
                   '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), wideSize, ansi.data(), static_cast<int>(ansi.size()),
                      nullptr, nullptr);
  return ansi;
#else
  return std::string(utf8);
#endif
}

}  // namespace tesvarov::testing
