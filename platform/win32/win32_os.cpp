#include <windows.h>

#include <cstring>
#include <string>
#include <utility>

#include "platform/os_calls.h"
#include "platform/text/code_page_text.h"
#include "platform/win32/owned_handles.h"
#include "platform/win32/win32_clipboard.h"
#include "platform/win32/win32_module.h"

namespace tesvarov::platform::os {

Result<ModuleHandle> OpenModuleAsData(TextEncoding encoding, ShareMode share, const char* path,
                                      ModuleFileReader unloadable) {
  Result<ModuleHandle> loaded = win32::OpenLoaderModule(encoding, path);
  if (loaded) return loaded;
  // The loader cannot open 16-bit NE modules as data, nor, under Wine, a
  // module by a path longer than MAX_PATH; our own reader can, and for those
  // its failure is the one to tell. For anything else the loader's failure
  // says why.
  Result<FileHandle> file = OpenFileForReading(encoding, share, path);
  if (!file) {
    // The loader looks for "name.dll" when the name has no extension, so
    // its "not found" may be of a name it made up: a folder of that name,
    // or a file held by another program, is told better by the path's own
    // failure.
    return loaded.failure().kind == FailureKind::kNotFound ? file.failure() : loaded.failure();
  }
  // Only a file that is a module of the reader's has its failure to tell;
  // anything else has the loader's.
  Result<ModuleHandle> read = unloadable(std::move(*file), encoding);
  if (!read && read.failure().kind == FailureKind::kBadSignature) return loaded.failure();
  return read;
}

Clipboard& SystemClipboard() {
  static win32::Win32Clipboard clipboard;
  return clipboard;
}

std::string LowerCaseKind(TextEncoding encoding, const char* path) {
  // No letter of a kind that matters lies outside ASCII in UTF-8.
  if (encoding == TextEncoding::kUtf8) return AsciiLowerCaseKind(path);
  const size_t length = std::strlen(path);
  std::string kind(path + (length > 3 ? length - 3 : 0));
  // Multibyte-aware in the ANSI code page: single-byte letters by its case
  // table, double-byte characters by the system's lower-case mapping.
  if (!kind.empty()) CharLowerBuffA(kind.data(), static_cast<DWORD>(kind.size()));
  return kind;
}

std::string SystemErrorText(uint32_t systemCode) {
  win32::UniqueLocalMemory buffer;
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the text's address is written
  // where the buffer argument points.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, systemCode, 0, reinterpret_cast<wchar_t*>(buffer.Put()), 0, nullptr);
  const auto* text = static_cast<const wchar_t*>(buffer.Get());
  if (length == 0 || text == nullptr) return "error " + std::to_string(systemCode);
  std::string words = win32::CodePageFromWide({text, length}, CP_UTF8, 0, nullptr);
  while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == ' ' ||
                            words.back() == '.')) {
    words.pop_back();
  }
  return words;
}

}  // namespace tesvarov::platform::os
