/*
 * Paints push buttons into a canvas: StateOf gathers the state from BM_GETSTATE, the enabled
 * state, the focus and the recorded hover flag, and PaintPushButton picks the outline, band and
 * face colours from it and then draws an icon or the caption, shifted while pressed.
 */
#include "platform/win32/gdi_handles.h"
#include "skin/button_painters.h"
#include "skin/canvas.h"
#include "skin/colour_shading.h"
#include "skin/control_text.h"

namespace tesvarov::skin {

namespace {

struct PushButtonState {
  bool disabled;
  bool pressed;
  bool hot;
  bool focused;
  bool isDefault;
};

PushButtonState StateOf(const SkinnedControl& control, LONG_PTR style) {
  HWND button = control.window;
  const auto buttonState = static_cast<UINT>(SendMessageW(button, BM_GETSTATE, 0, 0));
  const LONG_PTR type = style & BS_TYPEMASK;
  // Any type other than the plain and default push button counts as pressed while checked or
  // indeterminate, so a checked button stays drawn pushed in.
  const bool checkedPushLike = type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON &&
                               (buttonState & (BST_CHECKED | BST_INDETERMINATE)) != 0;
  return PushButtonState{
      .disabled = !IsWindowEnabled(button),
      .pressed = (buttonState & BST_PUSHED) != 0 || checkedPushLike,
      .hot = control.mouseOver,
      .focused = GetFocus() == button,
      .isDefault = type == BS_DEFPUSHBUTTON,
  };
}

void DrawButtonImage(HDC dc, HWND button, const RECT& area, POINT shift) {
  auto* icon = reinterpret_cast<HICON>(SendMessageW(button, BM_GETIMAGE, IMAGE_ICON, 0));
  if (icon == nullptr) return;
  ICONINFO info{};
  if (!GetIconInfo(icon, &info)) return;
  // GetIconInfo makes copies of the icon's bitmaps for the caller.
  const platform::win32::UniqueBitmap colourBitmap(info.hbmColor);
  const platform::win32::UniqueBitmap maskBitmap(info.hbmMask);
  BITMAP bitmap{};
  GetObjectW(colourBitmap ? colourBitmap.Get() : maskBitmap.Get(), sizeof(bitmap), &bitmap);
  const int width = bitmap.bmWidth;
  // An icon without a colour bitmap keeps two images stacked in its mask, so its height is half
  // the mask's.
  const int height = colourBitmap ? bitmap.bmHeight : bitmap.bmHeight / 2;
  // Centred in the area: for area 4 to 60 and width 16, x = (64 - 16) / 2 = 24.
  const int x = static_cast<int>(area.left + area.right - width) / 2 + shift.x;
  const int y = static_cast<int>(area.top + area.bottom - height) / 2 + shift.y;
  DrawIconEx(dc, x, y, icon, width, height, 0, nullptr, DI_NORMAL);
}

}  // namespace

// Layout from the edge inwards: a ring of the button face, the outline
// with bevelled corners, a 2-pixel state band, then the inner face.
void PaintPushButton(const SkinnedControl& control, Canvas& canvas, const RECT& client,
                     HDC /*target*/) {
  HWND button = control.window;
  const SchemeColours& colours = *control.colours;
  const LONG_PTR style = GetWindowLongPtrW(button, GWL_STYLE);
  const PushButtonState state = StateOf(control, style);
  const COLORREF buttonFace = GetSysColor(COLOR_BTNFACE);

  canvas.Fill(client, buttonFace);
  // Insets of 1, 2 and 4 pixels; the band shows as a 2-pixel ring only where the face, painted
  // after it, does not cover it.
  const RECT outline{1, 1, client.right - 1, client.bottom - 1};
  const RECT band{2, 2, client.right - 2, client.bottom - 2};
  const RECT face{4, 4, client.right - 4, client.bottom - 4};
  // Disabled and pressed buttons fill the band rectangle alone, so one flat colour fills
  // everything inside the outline.
  if (state.disabled) {
    canvas.BevelledFrame(outline, Darkened(buttonFace, kDisabledOutlineDarkening));
    canvas.Fill(band, kDisabledFace);
  } else {
    canvas.BevelledFrame(outline, colours.buttonOutline);
    if (state.pressed) {
      canvas.Fill(band, kPressedFace);
    } else {
      // Hover takes precedence over focus or default, which take precedence over the plain band.
      if (state.hot) {
        canvas.FillShadedDown(band, kHotBandTop, kHotBandBottom);
      } else if (state.focused || state.isDefault) {
        canvas.FillShadedDown(band, colours.focusedBandTop, colours.focusedBandBottom);
      } else {
        canvas.FillShadedDown(band, kNormalBandTop, kNormalBandBottom);
      }
      canvas.FillShadedDown(face, kFaceTop, kFaceBottom);
    }
  }

  // A pressed caption moves one pixel right and down; a disabled button never moves.
  const POINT shift = state.pressed && !state.disabled ? POINT{1, 1} : POINT{0, 0};
  RECT captionArea{face.left + 1 + shift.x, face.top + shift.y, face.right - 1 + shift.x,
                   face.bottom + shift.y};
  // BS_ICON buttons show only the icon from BM_GETIMAGE; without one the face stays empty.
  if ((style & BS_ICON) != 0) {
    DrawButtonImage(canvas.Dc(), button, captionArea, shift);
  } else {
    const COLORREF captionColour = state.disabled ? kDisabledCaption : GetSysColor(COLOR_BTNTEXT);
    DrawButtonCaption(canvas.Dc(), button, CaptionOf(button), captionArea, style, DT_CENTER,
                      captionColour);
  }
  if (state.focused && !state.disabled && !HidesFocusCue(button)) {
    RECT focus = face;
    // Fixed black and white give the dotted pattern that DrawFocusRect draws.
    SetTextColor(canvas.Dc(), RGB(0, 0, 0));
    SetBkColor(canvas.Dc(), RGB(255, 255, 255));
    DrawFocusRect(canvas.Dc(), &focus);
  }
}

}  // namespace tesvarov::skin
