#include "platform/win32/system_paths.h"

#include "platform/text/code_page_text.h"

namespace tesvarov::platform::win32 {
namespace {

constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
constexpr std::wstring_view kDevicePrefix = L"\\\\.\\";
constexpr std::wstring_view kLongUncPrefix = L"\\\\?\\UNC\\";

// CreateDirectoryW leaves room for an 8.3 name within MAX_PATH; paths from
// this length on take the long form.
constexpr size_t kLongestPlainPath = MAX_PATH - 12;

UINT CodePageOf(TextEncoding encoding) {
  return encoding == TextEncoding::kUtf8 ? CP_UTF8 : CP_ACP;
}

Result<std::wstring> LongForm(std::wstring path) {
  if (path.size() < kLongestPlainPath || path.starts_with(kLongPrefix) ||
      path.starts_with(kDevicePrefix)) {
    return path;
  }
  // The \\?\ form is taken as it stands: made absolute here, with "." and
  // ".." resolved and "/" turned to "\", as the plain form would be.
  const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return FailureOf(FailureKind::kNotFound, GetLastError());
  std::wstring full(needed, L'\0');
  const DWORD length = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) return FailureOf(FailureKind::kNotFound, GetLastError());
  full.resize(length);
  if (full.starts_with(L"\\\\")) return std::wstring(kLongUncPrefix) + full.substr(2);
  return std::wstring(kLongPrefix) + full;
}

}  // namespace

Result<std::wstring> WidePath(TextEncoding encoding, const char* path) {
  const std::string_view bytes(path);
  if (bytes.empty()) return std::wstring();
  const UINT codePage = CodePageOf(encoding);
  // UTF-8 is checked whole: a malformed sequence would otherwise become
  // U+FFFD and name some other file.
  const DWORD flags = encoding == TextEncoding::kUtf8 ? MB_ERR_INVALID_CHARS : 0;
  const int length = static_cast<int>(bytes.size());
  const int needed = MultiByteToWideChar(codePage, flags, bytes.data(), length, nullptr, 0);
  if (needed <= 0) return FailureOf(FailureKind::kNotFound, ERROR_NO_UNICODE_TRANSLATION);
  std::wstring wide(static_cast<size_t>(needed), L'\0');
  MultiByteToWideChar(codePage, flags, bytes.data(), length, wide.data(), needed);
  return LongForm(std::move(wide));
}

Result<std::string> TextFromWide(TextEncoding encoding, std::wstring_view wide) {
  const Failure unspelled = FailureOf(FailureKind::kNotFound, ERROR_NO_UNICODE_TRANSLATION);
  if (encoding == TextEncoding::kUtf8) {
    std::string text = CodePageFromWide(wide, CP_UTF8, WC_ERR_INVALID_CHARS, nullptr);
    if (text.empty() && !wide.empty()) return unspelled;
    return text;
  }
  bool lossless = true;
  std::string text = CodePageFromWide(wide, CP_ACP, WC_NO_BEST_FIT_CHARS, &lossless);
  if (!lossless) return unspelled;
  return text;
}

}  // namespace tesvarov::platform::win32
