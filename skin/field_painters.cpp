/*
 * Paints edit, combo and spin controls in scheme colours. Field borders lie outside the client
 * area, so PaintFieldBorder draws them into a DC of the whole window, sized by BorderThickness,
 * and CreateBorderRegion gives the same ring in screen coordinates. The combo box and spin
 * painters are ControlPainters that draw into a canvas, with FieldColoursOf and the state helpers
 * choosing colours from the enabled state, the read-only style and the hot and pressed parts kept
 * in SkinnedControl.
 */
#include "skin/field_painters.h"

#include "skin/arrow_button_painter.h"
#include "skin/canvas.h"
#include "skin/colour_shading.h"

#include <commctrl.h>
#include <oleacc.h>

namespace tesvarov::skin {

namespace {

struct FieldColours {
  COLORREF outer;
  COLORREF inner;
};

// Disabled fields get a darkened button-face outline and a button-face inside; read-only edit
// boxes keep the scheme frame but get a button-face inside.
FieldColours FieldColoursOf(const SkinnedControl& control) {
  HWND field = control.window;
  const COLORREF buttonFace = GetSysColor(COLOR_BTNFACE);
  const bool disabled = !IsWindowEnabled(field);
  const bool readOnly = control.kind == SkinnedKind::kEdit &&
                        (GetWindowLongPtrW(field, GWL_STYLE) & ES_READONLY) != 0;
  return FieldColours{
      .outer = disabled ? Darkened(buttonFace, kDisabledOutlineDarkening) : control.colours->frame,
      .inner = disabled || readOnly ? buttonFace : GetSysColor(COLOR_WINDOW),
  };
}

// ExtTextOutW with ETO_OPAQUE and no text only paints the rectangle in the background colour, and
// the previous colour is put back afterwards.
void FillSolid(HDC dc, const RECT& area, COLORREF colour) {
  const COLORREF previous = SetBkColor(dc, colour);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &area, nullptr, 0, nullptr);
  SetBkColor(dc, previous);
}

void FrameSolid(HDC dc, const RECT& area, COLORREF colour) {
  FillSolid(dc, RECT{area.left, area.top, area.right, area.top + 1}, colour);
  FillSolid(dc, RECT{area.left, area.bottom - 1, area.right, area.bottom}, colour);
  FillSolid(dc, RECT{area.left, area.top, area.left + 1, area.bottom}, colour);
  FillSolid(dc, RECT{area.right - 1, area.top, area.right, area.bottom}, colour);
}

ArrowButtonState ComboButtonState(const SkinnedControl& control, const COMBOBOXINFO& info) {
  if (!IsWindowEnabled(control.window)) return ArrowButtonState::kDisabled;
  if ((info.stateButton & STATE_SYSTEM_PRESSED) != 0) return ArrowButtonState::kPressed;
  if (control.mouseOver) return ArrowButtonState::kHot;
  return ArrowButtonState::kNormal;
}

ArrowButtonState SpinArrowState(const SkinnedControl& control, SpinPart part) {
  if (!IsWindowEnabled(control.window)) return ArrowButtonState::kDisabled;
  if (control.pressedPart == part) return ArrowButtonState::kPressed;
  if (control.hotPart == part) return ArrowButtonState::kHot;
  return ArrowButtonState::kNormal;
}

bool IsHorizontalSpin(HWND spin) { return (GetWindowLongPtrW(spin, GWL_STYLE) & UDS_HORZ) != 0; }

}  // namespace

// Adds up the edges the styles give: WS_BORDER 1, WS_EX_CLIENTEDGE 2, WS_EX_STATICEDGE 1; for
// example WS_BORDER with a client edge gives 3.
int BorderThickness(HWND window) {
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  const LONG_PTR extendedStyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
  int thickness = 0;
  if ((style & WS_BORDER) != 0) thickness += 1;
  if ((extendedStyle & WS_EX_CLIENTEDGE) != 0) thickness += 2;
  if ((extendedStyle & WS_EX_STATICEDGE) != 0) thickness += 1;
  return thickness;
}

void PaintFieldBorder(const SkinnedControl& control, HDC windowDc) {
  const int thickness = BorderThickness(control.window);
  if (thickness == 0) return;
  RECT window{};
  GetWindowRect(control.window, &window);
  // In window coordinates, the ring starts at 0,0 of the window DC and spans the window's whole
  // size.
  RECT ring{0, 0, window.right - window.left, window.bottom - window.top};
  const FieldColours colours = FieldColoursOf(control);
  FrameSolid(windowDc, ring, colours.outer);
  // The outermost ring takes the outer colour and each further ring, one pixel further in, the
  // inner colour; a thickness of 3 gives one outer ring and two inner ones.
  for (int step = 1; step < thickness; ++step) {
    InflateRect(&ring, -1, -1);
    FrameSolid(windowDc, ring, colours.inner);
  }
}

platform::win32::UniqueRegion CreateBorderRegion(HWND window) {
  RECT outer{};
  GetWindowRect(window, &outer);
  RECT inner = outer;
  const int thickness = BorderThickness(window);
  InflateRect(&inner, -thickness, -thickness);
  platform::win32::UniqueRegion border(CreateRectRgnIndirect(&outer));
  const platform::win32::UniqueRegion inside(CreateRectRgnIndirect(&inner));
  // The inside is cut out only when both regions exist; otherwise the region comes back uncut.
  if (border && inside) CombineRgn(border.Get(), border.Get(), inside.Get(), RGN_DIFF);
  return border;
}

void PaintComboBox(const SkinnedControl& control, Canvas& canvas, const RECT& client, HDC target) {
  HWND combo = control.window;
  // The combo box draws its text (or its owner draws the item) as usual.
  DefSubclassProc(combo, WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.Dc()), 0);
  // The default procedure draws the client area into the canvas DC, and the frame and button drawn
  // below then cover its own frame and button.
  DefSubclassProc(combo, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);

  const FieldColours colours = FieldColoursOf(control);
  canvas.Frame(client, colours.outer);
  canvas.Frame(RECT{1, 1, client.right - 1, client.bottom - 1}, colours.inner);
  COMBOBOXINFO info{};
  info.cbSize = sizeof(info);
  const bool haveInfo = GetComboBoxInfo(combo, &info) != FALSE;
  // The button is painted only while the combo box reports it visible.
  if (haveInfo && (info.stateButton & STATE_SYSTEM_INVISIBLE) == 0) {
    canvas.Fill(info.rcButton, colours.inner);
    PaintArrowButton(canvas, info.rcButton, ArrowDirection::kDown, ComboButtonState(control, info),
                     *control.colours);
  }

  if (haveInfo && info.hwndItem != nullptr && info.hwndItem != combo &&
      IsWindowVisible(info.hwndItem)) {
    // The edit field of a drop-down combo box paints itself.
    RECT field{};
    GetWindowRect(info.hwndItem, &field);
    // With a null source window, the edit box's screen rectangle is turned into combo box client
    // coordinates, the coordinates of the target DC.
    MapWindowPoints(nullptr, combo, reinterpret_cast<POINT*>(&field), 2);
    // Leaving the edit box out of the target's clip keeps CopyTo from painting over it.
    ExcludeClipRect(target, field.left, field.top, field.right, field.bottom);
  }
}

// Splits the client area into halves: a vertical spin has increase on top, a horizontal one has
// decrease on the left. Example: width 20, x = 9 is the decrease half.
SpinPart SpinPartAt(HWND spin, POINT clientPoint) {
  RECT client{};
  GetClientRect(spin, &client);
  if (!PtInRect(&client, clientPoint)) return SpinPart::kNone;
  if (IsHorizontalSpin(spin)) {
    return clientPoint.x < client.right / 2 ? SpinPart::kDecrease : SpinPart::kIncrease;
  }
  return clientPoint.y < client.bottom / 2 ? SpinPart::kIncrease : SpinPart::kDecrease;
}

void PaintSpin(const SkinnedControl& control, Canvas& canvas, const RECT& client, HDC /*target*/) {
  HWND spin = control.window;
  const FieldColours colours = FieldColoursOf(control);
  // The whole control takes the outer colour first, so the one-pixel gaps left by shrinking each
  // half show as its border.
  canvas.Fill(client, colours.outer);

  RECT increase = client;
  RECT decrease = client;
  ArrowDirection increaseDirection = ArrowDirection::kUp;
  ArrowDirection decreaseDirection = ArrowDirection::kDown;
  if (IsHorizontalSpin(spin)) {
    // For odd sizes the split sits at the rounded-down half, so the second half is one pixel
    // larger.
    decrease.right = client.right / 2;
    increase.left = decrease.right;
    increaseDirection = ArrowDirection::kRight;
    decreaseDirection = ArrowDirection::kLeft;
  } else {
    increase.bottom = client.bottom / 2;
    decrease.top = increase.bottom;
  }
  InflateRect(&increase, -1, -1);
  InflateRect(&decrease, -1, -1);
  PaintArrowButton(canvas, increase, increaseDirection,
                   SpinArrowState(control, SpinPart::kIncrease), *control.colours);
  PaintArrowButton(canvas, decrease, decreaseDirection,
                   SpinArrowState(control, SpinPart::kDecrease), *control.colours);
}

}  // namespace tesvarov::skin
