#include "cli/program_arguments.h"

#ifdef _WIN32
#include <windows.h>
// shellapi.h needs windows.h before it.
#include <shellapi.h>

#include "platform/text/code_page_text.h"
#include "platform/win32/owned_handles.h"
#endif

namespace tesvarov::cli {

#ifdef _WIN32

std::vector<std::string> ProgramArguments(int /*argc*/, const char* const* /*argv*/) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  // The list is one block of LocalAlloc's.
  const platform::win32::UniqueLocalMemory owned(static_cast<HLOCAL>(wide));
  std::vector<std::string> arguments;
  if (wide == nullptr) return arguments;
  for (int i = 1; i < count; ++i) {
    // A lone surrogate, which no file name Windows shows has, becomes
    // U+FFFD and names no file.
    arguments.push_back(platform::win32::CodePageFromWide(wide[i], CP_UTF8, 0, nullptr));
  }
  return arguments;
}

bool HasConsoleOfItsOwn() {
  DWORD processes[2] = {};
  return GetConsoleProcessList(processes, 2) == 1;
}

void WaitForKey() {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (!GetConsoleMode(input, &mode)) return;
  FlushConsoleInputBuffer(input);
  for (;;) {
    INPUT_RECORD record{};
    DWORD read = 0;
    if (!ReadConsoleInputW(input, &record, 1, &read) || read == 0) return;
    if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) return;
  }
}

#else

std::vector<std::string> ProgramArguments(int argc, const char* const* argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

bool HasConsoleOfItsOwn() { return false; }

void WaitForKey() {}

#endif

}  // namespace tesvarov::cli
