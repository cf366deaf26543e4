/*
 * Opens a web address through two replaceable calls: the shell's open verb first, and on failure a
 * command line built from the ".htm" class's registered open command, with its %1 placeholder
 * replaced by the address.
 */
#include "forms/web_page_opener.h"

#include <shellapi.h>

#include "platform/win32/owned_handles.h"

namespace tesvarov::forms {
namespace {

INT_PTR SystemShellExecuteOpen(const char* address) {
  return reinterpret_cast<INT_PTR>(
      ShellExecuteA(nullptr, "open", address, nullptr, nullptr, SW_SHOW));
}

UINT SystemWinExec(const char* commandLine) { return WinExec(commandLine, SW_SHOW); }

constexpr WebPageCalls kSystemCalls = {SystemShellExecuteOpen, SystemWinExec};
// Tests swap this pointer; passing null restores the system calls.
const WebPageCalls* currentCalls = &kSystemCalls;

// The default value of a key under HKEY_CLASSES_ROOT, at most MAX_PATH bytes.
bool ReadClassDefault(const std::string& key, std::string* value) {
  platform::win32::UniqueRegistryKey opened;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_QUERY_VALUE, opened.Put()) !=
      ERROR_SUCCESS) {
    return false;
  }
  char buffer[MAX_PATH + 1] = {};
  DWORD size = MAX_PATH;
  DWORD type = 0;
  const LONG status = RegQueryValueExA(opened.Get(), nullptr, nullptr, &type,
                                       reinterpret_cast<BYTE*>(buffer), &size);
  if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
  // Registry strings need not end in a NUL, so the terminator is placed at the byte count read: a
  // 10-byte value gets it at index 10, and the clamp keeps it within the buffer.
  buffer[size < MAX_PATH ? size : MAX_PATH] = '\0';
  *value = buffer;
  return true;
}

}  // namespace

void SetWebPageCallsForTesting(const WebPageCalls* calls) {
  currentCalls = calls != nullptr ? calls : &kSystemCalls;
}

std::string RegisteredBrowserCommand(const std::string& address) {
  std::string className;
  std::string command;
  if (!ReadClassDefault(".htm", &className)) return {};
  if (!ReadClassDefault(className + "\\shell\\open\\command", &command)) return {};
  // For a command of browser.exe -url "%1", the cut leaves browser.exe -url followed by its space,
  // and one more space and the address are appended.
  size_t cut = command.find("\"%1\"");
  if (cut == std::string::npos) cut = command.find("%1");
  if (cut != std::string::npos) command.resize(cut);
  return command + " " + address;
}

bool OpenWebPage(const std::string& address) {
  if (currentCalls->shellExecuteOpen(address.c_str()) > 32) return true;
  const std::string command = RegisteredBrowserCommand(address);
  if (command.empty()) return false;
  return currentCalls->winExec(command.c_str()) > 32;
}

}  // namespace tesvarov::forms
