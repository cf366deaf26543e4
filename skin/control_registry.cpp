/*
 * Keeps one heap record per taken-over control in a static map keyed by window handle. The
 * record's address is the subclass reference data for SkinnedControlProc, so each record may be
 * erased only once its subclass is gone.
 */
#include "skin/control_registry.h"

#include "skin/skinned_control.h"
#include "skin/skinned_control_proc.h"

#include <commctrl.h>

#include <map>
#include <memory>

namespace tesvarov::skin {

namespace {

// Each record lives at a fixed address: the subclass procedure gets it as
// its reference data.
std::map<HWND, std::unique_ptr<SkinnedControl>>& Controls() {
  // A function-local static, so the map is built on first use.
  static std::map<HWND, std::unique_ptr<SkinnedControl>> controls;
  return controls;
}

}  // namespace

bool TakeOverControl(HWND window, SkinnedKind kind, const SchemeColours& colours) {
  if (kind == SkinnedKind::kNone) return false;
  auto& controls = Controls();
  // A repeated call for the same window keeps the first record and its colours.
  if (controls.contains(window)) return true;
  auto control = std::make_unique<SkinnedControl>();
  control->window = window;
  control->kind = kind;
  // Only the address is kept, so `colours` must outlive the record.
  control->colours = &colours;
  // The record is stored only when subclassing succeeds; on failure the unique_ptr frees it.
  if (!SetWindowSubclass(window, SkinnedControlProc, kSkinSubclassId,
                         reinterpret_cast<DWORD_PTR>(control.get()))) {
    return false;
  }
  controls.emplace(window, std::move(control));
  return true;
}

void ForgetControl(HWND window) { Controls().erase(window); }

void GiveBackAllControls() {
  auto& controls = Controls();
  for (const auto& [window, control] : controls) {
    RemoveWindowSubclass(window, SkinnedControlProc, kSkinSubclassId);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
  }
  controls.clear();
}

std::size_t TakenOverControlCount() { return Controls().size(); }

bool IsControlTakenOver(HWND window) { return Controls().contains(window); }

}  // namespace tesvarov::skin
