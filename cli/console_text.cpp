/*
 * Writes UTF-8 text to standard output and standard error. On Windows, a console handle gets the
 * text converted to UTF-16 and written with WriteConsoleW, while a pipe or a file gets the bytes
 * through WriteFile. Elsewhere the bytes go through fwrite and are flushed at once. Write errors
 * are never reported.
 */
#include "cli/console_text.h"

#ifdef _WIN32
#include <windows.h>

#include <string>

#include "platform/text/code_page_text.h"
#else
#include <unistd.h>

#include <cstdio>
#endif

namespace tesvarov::cli {
namespace {

#ifdef _WIN32

// GetConsoleMode succeeds only for a console, so pipes and files are told apart here.
bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

void WriteTo(DWORD which, std::string_view text) {
  const HANDLE handle = GetStdHandle(which);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE || text.empty()) return;
  if (IsConsole(handle)) {
    const std::wstring wide = platform::win32::WideFromCodePage(text, CP_UTF8);
    size_t done = 0;
    // Partial writes are continued. Stopping on an error or on zero progress keeps the loop from
    // spinning forever.
    while (done < wide.size()) {
      DWORD written = 0;
      const auto piece = static_cast<DWORD>(wide.size() - done);
      if (!WriteConsoleW(handle, wide.data() + done, piece, &written, nullptr) || written == 0) {
        return;
      }
      done += written;
    }
    return;
  }
  size_t done = 0;
  while (done < text.size()) {
    DWORD written = 0;
    const auto piece = static_cast<DWORD>(text.size() - done);
    if (!WriteFile(handle, text.data() + done, piece, &written, nullptr) || written == 0) return;
    done += written;
  }
}

#else

// Flushed after each piece, so that every message shows before the command goes on.
void WriteTo(std::FILE* stream, std::string_view text) {
  (void)std::fwrite(text.data(), 1, text.size(), stream);
  (void)std::fflush(stream);
}

#endif

}  // namespace

#ifdef _WIN32

void WriteOut(std::string_view text) { WriteTo(STD_OUTPUT_HANDLE, text); }
void WriteError(std::string_view text) { WriteTo(STD_ERROR_HANDLE, text); }
bool ErrorIsTerminal() { return IsConsole(GetStdHandle(STD_ERROR_HANDLE)); }

#else

void WriteOut(std::string_view text) { WriteTo(stdout, text); }
void WriteError(std::string_view text) { WriteTo(stderr, text); }
bool ErrorIsTerminal() { return isatty(STDERR_FILENO) != 0; }

#endif

}  // namespace tesvarov::cli
