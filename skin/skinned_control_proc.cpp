/*
 * Routes every message of a taken-over control through one subclass procedure, which chooses its
 * handling by the kind recorded for the control. For kinds that have a painter, painting messages
 * go to that painter off screen. Button kinds get hover tracking, and the Button control's own
 * immediate drawing is held back for them. Edit boxes and drop-down lists keep their own inside
 * and get a skin border in the non-client area. Combo boxes and spin controls only follow the
 * mouse and invalidate. The SkinnedControl record reached through the reference data holds the
 * hover and pressed state that the painters read.
 */
#include "skin/skinned_control_proc.h"

#include "platform/scope_exit.h"
#include "platform/win32/gdi_handles.h"
#include "skin/button_painters.h"
#include "skin/control_painting.h"
#include "skin/control_registry.h"
#include "skin/field_painters.h"
#include "skin/skinned_control.h"

#include <commctrl.h>
#include <windowsx.h>

namespace tesvarov::skin {

namespace {

using platform::win32::UniqueRegion;

// Edit boxes and drop-down lists fall to the default and get no painter, so their painting
// messages reach the control itself, and FieldMessage draws only their border.
ControlPainter PainterOf(SkinnedKind kind) {
  switch (kind) {
    case SkinnedKind::kPushButton:
      return PaintPushButton;
    case SkinnedKind::kCheckBox:
    case SkinnedKind::kRadioButton:
      return PaintTickBox;
    case SkinnedKind::kGroupBox:
      return PaintGroupBox;
    case SkinnedKind::kComboBox:
      return PaintComboBox;
    case SkinnedKind::kSpin:
      return PaintSpin;
    default:
      return nullptr;
  }
}

// Group boxes count as buttons here, so they also get hover tracking and have the Button control's
// own drawing held back.
bool IsButtonKind(SkinnedKind kind) {
  return kind == SkinnedKind::kPushButton || kind == SkinnedKind::kCheckBox ||
         kind == SkinnedKind::kRadioButton || kind == SkinnedKind::kGroupBox;
}

bool IsPaintingMessage(UINT message) {
  return message == WM_PAINT || message == WM_PRINTCLIENT || message == WM_ERASEBKGND;
}

// The kinds with a painter are painted whole by it, their background too,
// so it is never erased apart.
LRESULT PaintingMessage(const SkinnedControl& control, ControlPainter painter, UINT message,
                        WPARAM wParam) {
  switch (message) {
    case WM_PAINT: {
      const platform::win32::PaintDc dc = platform::win32::BeginPainting(control.window);
      if (dc) PaintOffScreen(control, dc.Get(), painter);
      return 0;
    }
    case WM_PRINTCLIENT:
      PaintOffScreen(control, reinterpret_cast<HDC>(wParam), painter);
      return 0;
    default:  // WM_ERASEBKGND
      // Answering nonzero reports the background as erased, so nothing is drawn underneath before
      // the painter's picture.
      return 1;
  }
}

// RDW_UPDATENOW sends WM_PAINT before returning, so the skin's picture replaces the control's new
// state at once.
void RepaintNow(HWND window) {
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// TME_LEAVE posts one WM_MOUSELEAVE and then ends, so FollowHover asks again on the first move
// after each leave.
void WatchForMouseLeaving(HWND window) {
  TRACKMOUSEEVENT tracking{};
  tracking.cbSize = sizeof(tracking);
  tracking.dwFlags = TME_LEAVE;
  tracking.hwndTrack = window;
  TrackMouseEvent(&tracking);
}

// Follows the mouse onto the control (WM_MOUSEMOVE) and off it again
// (WM_MOUSELEAVE); answers whether the control is to be drawn again.
bool FollowHover(SkinnedControl& control, UINT message) {
  if (message == WM_MOUSELEAVE) {
    control.mouseOver = false;
    return true;
  }
  // While the mouse is already over the control, further moves neither repaint nor ask for
  // tracking again.
  if (control.mouseOver) return false;
  control.mouseOver = true;
  WatchForMouseLeaving(control.window);
  return true;
}

// The Button control draws itself at once, outside WM_PAINT, when its
// state, focus, text or enabling changes. It draws only while visible, so
// it is made invisible for the message and then painted by the skin.
LRESULT CallWithoutOwnDrawing(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A hidden button does not draw itself, so the message is passed straight on and no repaint
  // follows.
  const bool visible = (GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0;
  if (!visible) return DefSubclassProc(window, message, wParam, lParam);
  // Turning redraw off can clear WS_VISIBLE, which is why visibility is read before this call.
  DefSubclassProc(window, WM_SETREDRAW, FALSE, 0);
  // The guard runs after the message has been handled and its result taken: it turns redrawing
  // back on and paints the skin's picture.
  const platform::ScopeExit drawAgain([window] {
    DefSubclassProc(window, WM_SETREDRAW, TRUE, 0);
    RepaintNow(window);
  });
  return DefSubclassProc(window, message, wParam, lParam);
}

LRESULT ButtonMessage(SkinnedControl& control, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND window = control.window;
  switch (message) {
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
      if (FollowHover(control, message)) RepaintNow(window);
      break;
    // A new style can change the kind, for example a check box given BS_PUSHLIKE becomes
    // kPushButton, or a button given a kind the skin does not paint becomes kNone. The kind is
    // therefore read again after the control has taken the style.
    case BM_SETSTYLE: {
      const LRESULT result = CallWithoutOwnDrawing(window, message, wParam, lParam);
      control.kind = KindOfWindow(window);
      return result;
    }
    case BM_SETSTATE:
    case BM_SETCHECK:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_SETTEXT:
    case WM_UPDATEUISTATE:
      return CallWithoutOwnDrawing(window, message, wParam, lParam);
    default:
      break;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

// Edit boxes and drop-down lists: the control paints its inside, the skin
// its border. Scroll bars in the non-client area stay the system's.
LRESULT FieldMessage(SkinnedControl& control, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND window = control.window;
  switch (message) {
    case WM_NCPAINT: {
      // With no border, the control paints its whole non-client area itself.
      if (BorderThickness(window) == 0) break;
      // The control paints its non-client area less the border, the skin
      // paints the border.
      const UniqueRegion rest(CreateRectRgn(0, 0, 0, 0));
      const UniqueRegion border(CreateBorderRegion(window));
      if (rest && border) {
        // A wParam of 1 asks for the whole frame. The region is then built from the window
        // rectangle, which is in screen coordinates, the same as an update region passed in
        // wParam.
        if (wParam == 1) {
          RECT whole{};
          GetWindowRect(window, &whole);
          const UniqueRegion wholeRegion(CreateRectRgnIndirect(&whole));
          if (wholeRegion) CombineRgn(rest.Get(), wholeRegion.Get(), border.Get(), RGN_DIFF);
        } else {
          CombineRgn(rest.Get(), reinterpret_cast<HRGN>(wParam), border.Get(), RGN_DIFF);
        }
        // The control gets only the frame outside the border. If either region could not be made,
        // the control is not asked to paint at all, and only the border is drawn.
        DefSubclassProc(window, WM_NCPAINT, reinterpret_cast<WPARAM>(rest.Get()), lParam);
      }
      // The border is drawn after the control so that it is not painted over.
      const platform::win32::WindowDc dc = platform::win32::BorrowWindowDc(window);
      if (dc) PaintFieldBorder(control, dc.Get());
      return 0;
    }
    case WM_PRINT: {
      const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
      // For WM_PRINT the control prints itself first into the DC in wParam, and the border is
      // drawn over it only when the non-client part is asked for.
      if ((lParam & PRF_NONCLIENT) != 0) PaintFieldBorder(control, reinterpret_cast<HDC>(wParam));
      return result;
    }
    case WM_ENABLE:
    case EM_SETREADONLY:
    case WM_STYLECHANGED: {
      const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
      // These change how the border should look, so RDW_FRAME brings a new WM_NCPAINT for the new
      // state.
      RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
      return result;
    }
    default:
      break;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

LRESULT ComboBoxMessage(SkinnedControl& control, UINT message, WPARAM wParam, LPARAM lParam) {
  // A combo box has a painter, so its WM_PAINT has already been handled by PaintingMessage; here
  // only the hover state changes, and FALSE leaves the background unerased.
  if ((message == WM_MOUSEMOVE || message == WM_MOUSELEAVE) && FollowHover(control, message)) {
    InvalidateRect(control.window, nullptr, FALSE);
  }
  return DefSubclassProc(control.window, message, wParam, lParam);
}

LRESULT SpinMessage(SkinnedControl& control, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND window = control.window;
  // This point has meaning only for mouse messages. For other messages it is built but not read.
  const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_MOUSEMOVE: {
      const SpinPart part = SpinPartAt(window, point);
      if (part != control.hotPart) {
        // Tracking is asked for only when the mouse comes from no part; moving between the two
        // arrows keeps the earlier request.
        if (control.hotPart == SpinPart::kNone) WatchForMouseLeaving(window);
        control.hotPart = part;
        InvalidateRect(window, nullptr, FALSE);
      }
      break;
    }
    case WM_MOUSELEAVE:
      control.hotPart = SpinPart::kNone;
      InvalidateRect(window, nullptr, FALSE);
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // A press outside both arrows stores kNone. The stored part lasts until the button comes up
      // or the capture changes.
      control.pressedPart = SpinPartAt(window, point);
      InvalidateRect(window, nullptr, FALSE);
      break;
    case WM_LBUTTONUP:
    // WM_CAPTURECHANGED covers losing the capture without a button-up, so an arrow never stays
    // drawn as pressed.
    case WM_CAPTURECHANGED:
      if (control.pressedPart != SpinPart::kNone) {
        control.pressedPart = SpinPart::kNone;
        InvalidateRect(window, nullptr, FALSE);
      }
      break;
    case WM_ENABLE:
      InvalidateRect(window, nullptr, FALSE);
      break;
    default:
      break;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace

LRESULT CALLBACK SkinnedControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                    UINT_PTR /*subclassId*/, DWORD_PTR referenceData) {
  auto& control = *reinterpret_cast<SkinnedControl*>(referenceData);
  if (message == WM_NCDESTROY) {
    // The subclass is removed before the record is forgotten, so this procedure is not entered
    // again with a reference to a record that is gone.
    RemoveWindowSubclass(window, SkinnedControlProc, kSkinSubclassId);
    const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
    ForgetControl(window);  // the record behind `control` is gone from here on
    return result;
  }
  const ControlPainter painter = PainterOf(control.kind);
  if (painter != nullptr && IsPaintingMessage(message)) {
    return PaintingMessage(control, painter, message, wParam);
  }
  if (IsButtonKind(control.kind)) return ButtonMessage(control, message, wParam, lParam);
  switch (control.kind) {
    case SkinnedKind::kEdit:
    case SkinnedKind::kComboList:
      return FieldMessage(control, message, wParam, lParam);
    case SkinnedKind::kComboBox:
      return ComboBoxMessage(control, message, wParam, lParam);
    case SkinnedKind::kSpin:
      return SpinMessage(control, message, wParam, lParam);
    default:
      // kNone arrives here after a style change has turned the window into a kind the skin leaves
      // alone; its messages then go straight to the control.
      return DefSubclassProc(window, message, wParam, lParam);
  }
}

}  // namespace tesvarov::skin
