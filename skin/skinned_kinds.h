// Which windows the skin paints, by window class and style.
#pragma once

#include <windows.h>

namespace tesvarov::skin {

enum class SkinnedKind {
  kNone,
  kPushButton,  // also check boxes and radio buttons drawn with BS_PUSHLIKE
  kCheckBox,
  kRadioButton,
  kGroupBox,
  kEdit,
  kComboBox,
  kComboList,  // the drop-down list of a combo box
  kSpin,
};

// The kind a window is painted as, or kNone for a window that keeps its
// own look: other classes, bitmap and owner-drawn buttons, the fields of
// an IP-address control, simple combo boxes and their lists.
SkinnedKind KindOfWindow(HWND window);

}  // namespace tesvarov::skin
