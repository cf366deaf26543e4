// The kernel, registry and window-manager handles the program holds, each
// with the call that gives it back.
#pragma once

#include <windows.h>

#include "platform/win32/unique_handle.h"

namespace tesvarov::platform::win32 {

struct ClosedHandle {
  using Handle = HANDLE;
  // CreateFileA answers INVALID_HANDLE_VALUE, not null, when it fails.
  static Handle None() { return INVALID_HANDLE_VALUE; }
  void operator()(Handle handle) const { CloseHandle(handle); }
};
using UniqueFile = UniqueHandle<ClosedHandle>;

struct FreedLibrary : NullMeansNone<HMODULE> {
  void operator()(Handle module) const { FreeLibrary(module); }
};
using UniqueModule = UniqueHandle<FreedLibrary>;

struct FreedGlobalMemory : NullMeansNone<HGLOBAL> {
  void operator()(Handle memory) const { GlobalFree(memory); }
};
using UniqueGlobalMemory = UniqueHandle<FreedGlobalMemory>;

// The address GlobalLock gave, unlocked again when the owner goes.
struct UnlockedGlobalMemory {
  using Handle = void*;
  static constexpr Handle None() { return nullptr; }
  HGLOBAL memory = nullptr;
  void operator()(Handle /*address*/) const { GlobalUnlock(memory); }
};
using GlobalMemoryLock = UniqueHandle<UnlockedGlobalMemory>;
inline GlobalMemoryLock LockGlobalMemory(HGLOBAL memory) {
  return GlobalMemoryLock(GlobalLock(memory), UnlockedGlobalMemory{.memory = memory});
}

// Memory the system allocated for the caller, as FormatMessage's text.
struct FreedLocalMemory : NullMeansNone<HLOCAL> {
  void operator()(Handle memory) const { LocalFree(memory); }
};
using UniqueLocalMemory = UniqueHandle<FreedLocalMemory>;

struct ClosedRegistryKey : NullMeansNone<HKEY> {
  void operator()(Handle key) const { RegCloseKey(key); }
};
using UniqueRegistryKey = UniqueHandle<ClosedRegistryKey>;

struct RemovedHook : NullMeansNone<HHOOK> {
  void operator()(Handle hook) const { UnhookWindowsHookEx(hook); }
};
using UniqueHook = UniqueHandle<RemovedHook>;

struct DestroyedIcon : NullMeansNone<HICON> {
  void operator()(Handle icon) const { DestroyIcon(icon); }
};
using UniqueIcon = UniqueHandle<DestroyedIcon>;

}  // namespace tesvarov::platform::win32
