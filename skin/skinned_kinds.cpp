/*
 * Sorts a window into the kind the skin paints it as, using its class name, its style bits and,
 * for edit fields and combo lists, its parent's class. Anything it does not recognise is kNone.
 */
#include "skin/skinned_kinds.h"

#include <commctrl.h>

namespace tesvarov::skin {

namespace {

bool HasClass(HWND window, const wchar_t* className) {
  wchar_t actual[64] = {};
  // Class names are compared without regard to case. A null window or a failed lookup answers
  // false, so a window without a parent simply does not match.
  if (window == nullptr || GetClassNameW(window, actual, 64) == 0) return false;
  return lstrcmpiW(actual, className) == 0;
}

LONG_PTR StyleOf(HWND window) { return GetWindowLongPtrW(window, GWL_STYLE); }

SkinnedKind KindOfButton(LONG_PTR style) {
  // Bitmap buttons keep their own look, whatever their type.
  if ((style & BS_BITMAP) != 0) return SkinnedKind::kNone;
  const LONG_PTR type = style & BS_TYPEMASK;
  const bool pushLike = (style & BS_PUSHLIKE) != 0;
  switch (type) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
      return SkinnedKind::kPushButton;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
      // Check boxes and radio buttons with BS_PUSHLIKE look like push buttons and are painted as
      // push buttons.
      return pushLike ? SkinnedKind::kPushButton : SkinnedKind::kCheckBox;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return pushLike ? SkinnedKind::kPushButton : SkinnedKind::kRadioButton;
    case BS_GROUPBOX:
      return SkinnedKind::kGroupBox;
    default:  // owner-drawn, user buttons and the newer kinds
      return SkinnedKind::kNone;
  }
}

bool IsSimpleComboBox(HWND window) {
  // The low two style bits hold the combo box type: CBS_SIMPLE, CBS_DROPDOWN or CBS_DROPDOWNLIST.
  return HasClass(window, L"ComboBox") && (StyleOf(window) & 0x3) == CBS_SIMPLE;
}

}  // namespace

SkinnedKind KindOfWindow(HWND window) {
  if (window == nullptr || !IsWindow(window)) return SkinnedKind::kNone;
  if (HasClass(window, L"Button")) return KindOfButton(StyleOf(window));
  if (HasClass(window, L"Edit")) {
    return HasClass(GetParent(window), WC_IPADDRESSW) ? SkinnedKind::kNone : SkinnedKind::kEdit;
  }
  if (HasClass(window, L"ComboBox")) {
    return IsSimpleComboBox(window) ? SkinnedKind::kNone : SkinnedKind::kComboBox;
  }
  if (HasClass(window, L"ComboLBox")) {
    // A simple combo box shows its list as a child; the drop-down kinds as
    // a pop-up window.
    const bool child = (StyleOf(window) & WS_CHILD) != 0;
    // Only a child list whose parent is a simple combo box is excluded; a pop-up list is always
    // kComboList.
    return child && IsSimpleComboBox(GetParent(window)) ? SkinnedKind::kNone
                                                        : SkinnedKind::kComboList;
  }
  if (HasClass(window, UPDOWN_CLASSW)) return SkinnedKind::kSpin;
  return SkinnedKind::kNone;
}

}  // namespace tesvarov::skin
