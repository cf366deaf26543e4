#include "platform/win32/win32_clipboard.h"

#include <windows.h>

#include <cstring>

#include "platform/win32/last_error.h"
#include "platform/win32/owned_handles.h"

namespace tesvarov::platform::win32 {

bool Win32Clipboard::Open() {
  if (!OpenClipboard(nullptr)) {
    RememberLastError();
    return false;
  }
  return true;
}

bool Win32Clipboard::Empty() {
  if (!EmptyClipboard()) {
    RememberLastError();
    return false;
  }
  return true;
}

bool Win32Clipboard::SetDib(std::span<const uint8_t> block) {
  UniqueGlobalMemory memory(GlobalAlloc(GMEM_DDESHARE | GMEM_MOVEABLE, block.size()));
  if (!memory) {
    RememberLastError();
    return false;
  }
  {
    GlobalMemoryLock locked = LockGlobalMemory(memory.Get());
    if (!locked) {
      RememberLastError();
      return false;
    }
    std::memcpy(locked.Get(), block.data(), block.size());
  }
  if (SetClipboardData(CF_DIB, memory.Get()) == nullptr) {
    // The clipboard did not take the block, so it is still ours to free.
    RememberLastError();
    return false;
  }
  memory.Detach();  // the clipboard owns the block now
  return true;
}

void Win32Clipboard::Close() { CloseClipboard(); }

}  // namespace tesvarov::platform::win32
