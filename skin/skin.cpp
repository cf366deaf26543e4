#include "skin/skin.h"

#include "platform/win32/owned_handles.h"
#include "skin/control_registry.h"
#include "skin/scheme_colours.h"
#include "skin/skin_testing.h"
#include "skin/skinned_kinds.h"

#include <windows.h>

namespace tesvarov::skin {

namespace {

// The skin applied on the GUI thread: its colours and the hook that takes
// over the controls the thread creates later.
struct AppliedSkin {
  const SchemeColours* colours = nullptr;
  platform::win32::UniqueHook creationHook;

  // The registry is made first so that it is destroyed after this, which
  // gives its controls back at the end of the program.
  AppliedSkin() { TakenOverControlCount(); }
  AppliedSkin(const AppliedSkin&) = delete;
  AppliedSkin& operator=(const AppliedSkin&) = delete;
  ~AppliedSkin() { Remove(); }

  void Remove() {
    creationHook.Reset();
    colours = nullptr;
    GiveBackAllControls();
  }
};

AppliedSkin& TheSkin() {
  static AppliedSkin skin;
  return skin;
}

bool TakeOverIfSkinned(HWND window, bool redraw) {
  const SchemeColours* colours = TheSkin().colours;
  if (colours == nullptr) return false;
  if (!TakeOverControl(window, KindOfWindow(window), *colours)) return false;
  if (redraw) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
  }
  return true;
}

LRESULT CALLBACK CreationHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (call->message == WM_CREATE) TakeOverIfSkinned(call->hwnd, false);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

BOOL CALLBACK TakeOverDescendant(HWND window, LPARAM /*unused*/) {
  TakeOverIfSkinned(window, true);
  return TRUE;
}

BOOL CALLBACK TakeOverThreadWindow(HWND window, LPARAM /*unused*/) {
  TakeOverIfSkinned(window, true);
  EnumChildWindows(window, TakeOverDescendant, 0);  // every descendant, not only children
  return TRUE;
}

}  // namespace

int ApplyControlSkin(int32_t skinScheme) {
  AppliedSkin& skin = TheSkin();
  skin.Remove();
  const SchemeColours* colours = FindSchemeColours(skinScheme);
  if (colours == nullptr) return 0;
  skin.creationHook.Reset(
      SetWindowsHookExW(WH_CALLWNDPROC, CreationHook, nullptr, GetCurrentThreadId()));
  if (!skin.creationHook) return 0;
  skin.colours = colours;
  EnumThreadWindows(GetCurrentThreadId(), TakeOverThreadWindow, 0);
  return 1;
}

std::size_t SkinnedControlCount() { return TakenOverControlCount(); }

bool IsSkinned(HWND window) { return IsControlTakenOver(window); }

bool IsCreationHookInstalled() { return static_cast<bool>(TheSkin().creationHook); }

}  // namespace tesvarov::skin
