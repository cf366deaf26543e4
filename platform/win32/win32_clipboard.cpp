#include "platform/win32/win32_clipboard.h"

#include <windows.h>

#include <cstring>

#include "platform/win32/win32_file.h"

namespace tesvarov::platform::win32 {

bool OpenClipboardWithoutOwner() {
  if (!OpenClipboard(nullptr)) {
    RememberLastError();
    return false;
  }
  return true;
}

bool EmptyOpenClipboard() {
  if (!EmptyClipboard()) {
    RememberLastError();
    return false;
  }
  return true;
}

bool SetClipboardDib(std::span<const uint8_t> block) {
  HGLOBAL memory = GlobalAlloc(GMEM_DDESHARE | GMEM_MOVEABLE, block.size());
  if (memory == nullptr) {
    RememberLastError();
    return false;
  }
  void* locked = GlobalLock(memory);
  if (locked == nullptr) {
    RememberLastError();
    GlobalFree(memory);
    return false;
  }
  std::memcpy(locked, block.data(), block.size());
  GlobalUnlock(memory);
  if (SetClipboardData(CF_DIB, memory) == nullptr) {
    // The clipboard did not take the block, so it is still ours to free.
    RememberLastError();
    GlobalFree(memory);
    return false;
  }
  return true;
}

void CloseOpenClipboard() { CloseClipboard(); }

}  // namespace tesvarov::platform::win32
