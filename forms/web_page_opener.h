// Opens a web address: ShellExecuteA with "open", and when that fails the
// command registered for ".htm" under HKEY_CLASSES_ROOT, run with WinExec.
#pragma once

#include <windows.h>

#include <string>

namespace tesvarov::forms {

// The two system calls, replaceable by tests; each answers the system's
// result (above 32 on success).
struct WebPageCalls {
  INT_PTR (*shellExecuteOpen)(const char* address);
  UINT (*winExec)(const char* commandLine);
};
void SetWebPageCallsForTesting(const WebPageCalls* calls);

// The command line of the registered web browser for `address`: the
// ".htm" class's open command cut at its first "\"%1\"" (or else "%1"),
// then " " and the address. Empty when either key cannot be read.
std::string RegisteredBrowserCommand(const std::string& address);

// True when the last call made returned more than 32.
bool OpenWebPage(const std::string& address);

}  // namespace tesvarov::forms
