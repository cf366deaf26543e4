#include <cstring>
#include <utility>

#include "formats/modules/module_file.h"
#include "platform/os_calls.h"
#include "platform/posix/posix_clipboard.h"

namespace tesvarov::platform::os {
namespace {

// strerror_r comes in two kinds: GNU's answers the text, which may lie
// elsewhere than the buffer; POSIX's fills the buffer and answers 0. The C
// library decides which one is called.
[[maybe_unused]] const char* ErrorTextOf(const char* answer, const char* /*buffer*/) {
  return answer;
}
[[maybe_unused]] const char* ErrorTextOf(int answer, const char* buffer) {
  return answer == 0 ? buffer : "";
}

}  // namespace

// Our own reader, always.
Result<ModuleHandle> OpenModuleAsData(TextEncoding encoding, ShareMode share, const char* path,
                                      ModuleFileReader /*unloadable*/) {
  Result<FileHandle> file = OpenFileForReading(encoding, share, path);
  if (!file) return file.failure();
  return modulefile::OpenModuleFile(std::move(*file), encoding);
}

Clipboard& SystemClipboard() {
  static posix::X11Clipboard clipboard;
  return clipboard;
}

std::string LowerCaseKind(TextEncoding /*encoding*/, const char* path) {
  return AsciiLowerCaseKind(path);
}

std::string SystemErrorText(uint32_t systemCode) {
  char buffer[256] = {};
  return ErrorTextOf(strerror_r(static_cast<int>(systemCode), buffer, sizeof buffer), buffer);
}

}  // namespace tesvarov::platform::os
