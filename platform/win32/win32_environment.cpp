/*
 * Reads and expands environment variables through the wide calls, taking names and text as UTF-8
 * and giving results back as UTF-8. Each call uses a fixed buffer of kLongestValue + 1 wide
 * characters: the most a variable's value can hold, plus its NUL.
 */
#include <windows.h>

#include <vector>

#include "platform/environment.h"
#include "platform/text/code_page_text.h"

namespace tesvarov::platform {
namespace {

constexpr DWORD kLongestValue = 32767;

}  // namespace

std::optional<std::string> EnvironmentVariable(const char* name) {
  const std::wstring wideName = win32::WideFromCodePage(name, CP_UTF8);
  std::vector<wchar_t> value(kLongestValue + 1);
  // Cleared first, so that a zero length counts as a missing variable only when the call itself
  // set ERROR_ENVVAR_NOT_FOUND.
  SetLastError(ERROR_SUCCESS);
  const DWORD length =
      GetEnvironmentVariableW(wideName.c_str(), value.data(), static_cast<DWORD>(value.size()));
  if (length == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
  if (length >= value.size()) return std::nullopt;
  bool lossless = true;
  return win32::CodePageFromWide(std::wstring_view(value.data(), length), CP_UTF8, 0, &lossless);
}

Result<std::string> ExpandSystemEnvironment(const std::string& text) {
  const std::wstring wide = win32::WideFromCodePage(text, CP_UTF8);
  std::vector<wchar_t> expanded(kLongestValue + 1);
  const DWORD length =
      ExpandEnvironmentStringsW(wide.c_str(), expanded.data(), static_cast<DWORD>(expanded.size()));
  if (length == 0) return FailureOf(FailureKind::kInvalidArgument, GetLastError());
  // A count above the buffer's size is the size the expansion would need.
  if (length > expanded.size()) return FailureOf(FailureKind::kTooLarge);
  bool lossless = true;
  // The count includes the terminating NUL.
  return win32::CodePageFromWide(std::wstring_view(expanded.data(), length - 1), CP_UTF8, 0,
                                 &lossless);
}

}  // namespace tesvarov::platform
