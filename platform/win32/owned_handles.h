// The kernel, registry and window-manager handles the program holds, each
// with the call that gives it back.
#pragma once

#include <windows.h>

#include "platform/win32/unique_handle.h"

namespace tesvarov::platform::win32 {

struct ClosedHandle : ReleasedBy<HANDLE, &CloseHandle> {
  // CreateFileA answers INVALID_HANDLE_VALUE, not null, when it fails.
  static Handle None() { return INVALID_HANDLE_VALUE; }
};
using UniqueFile = UniqueHandle<ClosedHandle>;

using UniqueModule = UniqueHandle<ReleasedBy<HMODULE, &FreeLibrary>>;
using UniqueGlobalMemory = UniqueHandle<ReleasedBy<HGLOBAL, &GlobalFree>>;

// The address GlobalLock gave, unlocked again when the owner goes; the
// unlocking call takes the memory, not the address.
inline void UnlockGlobalMemory(HGLOBAL memory, void* /*address*/) { GlobalUnlock(memory); }
using UnlockedGlobalMemory = ReleasedWithOwner<void*, HGLOBAL, &UnlockGlobalMemory>;
using GlobalMemoryLock = UniqueHandle<UnlockedGlobalMemory>;
inline GlobalMemoryLock LockGlobalMemory(HGLOBAL memory) {
  return GlobalMemoryLock(GlobalLock(memory), UnlockedGlobalMemory{.owner = memory});
}

// Memory the system allocated for the caller, as FormatMessage's text.
using UniqueLocalMemory = UniqueHandle<ReleasedBy<HLOCAL, &LocalFree>>;
using UniqueRegistryKey = UniqueHandle<ReleasedBy<HKEY, &RegCloseKey>>;
using UniqueHook = UniqueHandle<ReleasedBy<HHOOK, &UnhookWindowsHookEx>>;
using UniqueIcon = UniqueHandle<ReleasedBy<HICON, &DestroyIcon>>;

}  // namespace tesvarov::platform::win32
