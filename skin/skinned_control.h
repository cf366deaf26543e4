// What the skin keeps about one control it has taken over.
#pragma once

#include "skin/scheme_colours.h"
#include "skin/skinned_kinds.h"

#include <windows.h>

namespace tesvarov::skin {

// The parts of a spin control, and of nothing else.
enum class SpinPart { kNone, kIncrease, kDecrease };

struct SkinnedControl {
  HWND window = nullptr;
  SkinnedKind kind = SkinnedKind::kNone;
  const SchemeColours* colours = nullptr;
  bool mouseOver = false;
  SpinPart hotPart = SpinPart::kNone;
  SpinPart pressedPart = SpinPart::kNone;
};

}  // namespace tesvarov::skin
