/*
 * Looks into a modal window from inside that window's own message loop by way of a thread timer.
 * ProbeNextModalWindow resets the one static Probe and starts the timer. Each OnProbeTimer tick
 * enumerates this thread's top-level windows through FindShownDialog. The first visible window of
 * the standard dialog class is handed to the stored check and then sent a Cancel click.
 * ModalWindowWasProbed reports afterwards whether that happened.
 */
#include "tests/skin/modal_window_probe.h"

#include <utility>

namespace tesvarov::testing {

namespace {

struct Probe {
  ModalWindowCheck check;
  UINT_PTR timer = 0;
  int attemptsLeft = 0;
  bool probed = false;
};

Probe& TheProbe() {
  static Probe probe;
  return probe;
}

BOOL CALLBACK FindShownDialog(HWND window, LPARAM found) {
  wchar_t className[16] = {};
  GetClassNameW(window, className, 16);
  if (lstrcmpW(className, L"#32770") == 0 && IsWindowVisible(window)) {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

void CALLBACK OnProbeTimer(HWND /*unused*/, UINT /*unused*/, UINT_PTR /*unused*/,
                           DWORD /*unused*/) {
  Probe& probe = TheProbe();
  HWND dialog = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindShownDialog, reinterpret_cast<LPARAM>(&dialog));
  // Only empty ticks use up the count: after 50 of them the timer stops and probed stays false.
  if (dialog == nullptr && --probe.attemptsLeft > 0) return;  // not shown yet: next tick
  KillTimer(nullptr, probe.timer);
  probe.timer = 0;
  if (dialog == nullptr) return;
  probe.probed = true;
  if (probe.check) probe.check(dialog);
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

}  // namespace

void ProbeNextModalWindow(int delayMilliseconds, ModalWindowCheck check) {
  Probe& probe = TheProbe();
  if (probe.timer != 0) KillTimer(nullptr, probe.timer);
  probe.check = std::move(check);
  probe.probed = false;
  probe.attemptsLeft = 50;
  probe.timer = SetTimer(nullptr, 0, static_cast<UINT>(delayMilliseconds), OnProbeTimer);
}

bool ModalWindowWasProbed() { return TheProbe().probed; }

}  // namespace tesvarov::testing
