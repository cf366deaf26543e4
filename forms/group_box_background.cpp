/*
 * Subclasses a group box so that each paint first fills the dirty part of its client area with the
 * button face, and then lets the group box draw its frame and caption over that fill; printing
 * into a given context fills the whole client area the same way.
 */
#include "forms/group_box_background.h"

#include <commctrl.h>

#include "platform/win32/gdi_handles.h"

namespace tesvarov::forms {
namespace {

constexpr UINT_PTR kSubclassId = 0x7E5;

LRESULT CALLBACK GroupBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR /*id*/, DWORD_PTR /*data*/) {
  switch (message) {
    case WM_PAINT: {
      RECT update;
      // Reads the dirty area without erasing it; when nothing is dirty, nothing is filled.
      if (GetUpdateRect(window, &update, FALSE)) {
        // The control's own children (a label inside) keep what they show.
        const platform::win32::WindowDc dc = platform::win32::BorrowClientDc(
            window, DCX_CACHE | DCX_CLIPCHILDREN | DCX_CLIPSIBLINGS);
        if (dc) FillRect(dc.Get(), &update, GetSysColorBrush(COLOR_BTNFACE));
      }
      break;
    }
    case WM_PRINTCLIENT: {
      RECT area;
      GetClientRect(window, &area);
      FillRect(reinterpret_cast<HDC>(wParam), &area, GetSysColorBrush(COLOR_BTNFACE));
      break;
    }
    case WM_NCDESTROY:
      // A subclass must be removed before the window is gone; the message still passes on to the
      // next procedure below.
      RemoveWindowSubclass(window, GroupBoxProcedure, kSubclassId);
      break;
    default:
      break;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace

void FillGroupBoxBackground(HWND groupBox) {
  SetWindowSubclass(groupBox, GroupBoxProcedure, kSubclassId, 0);
}

}  // namespace tesvarov::forms
