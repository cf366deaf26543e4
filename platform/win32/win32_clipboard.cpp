#include "platform/win32/win32_clipboard.h"

#include <windows.h>

#include <cstring>

#include "platform/win32/owned_handles.h"

namespace tesvarov::platform::win32 {

Status Win32Clipboard::Open() {
  // Fails while another window has it open.
  if (!OpenClipboard(nullptr)) {
    return FailureOf(FailureKind::kClipboardUnavailable, GetLastError());
  }
  return Status::Ok();
}

Status Win32Clipboard::Empty() {
  if (!EmptyClipboard()) return FailureOf(FailureKind::kClipboardUnavailable, GetLastError());
  return Status::Ok();
}

Status Win32Clipboard::SetDib(std::span<const uint8_t> block) {
  UniqueGlobalMemory memory(GlobalAlloc(GMEM_DDESHARE | GMEM_MOVEABLE, block.size()));
  if (!memory) return FailureOf(FailureKind::kOutOfMemory, GetLastError());
  {
    GlobalMemoryLock locked = LockGlobalMemory(memory.Get());
    if (!locked) return FailureOf(FailureKind::kOutOfMemory, GetLastError());
    std::memcpy(locked.Get(), block.data(), block.size());
  }
  if (SetClipboardData(CF_DIB, memory.Get()) == nullptr) {
    // The clipboard did not take the block, so it is still ours to free.
    return FailureOf(FailureKind::kClipboardUnavailable, GetLastError());
  }
  memory.Detach();  // the clipboard owns the block now
  return Status::Ok();
}

void Win32Clipboard::Close() { CloseClipboard(); }

}  // namespace tesvarov::platform::win32
