#include "forms/group_box_background.h"

#include <commctrl.h>

namespace tesvarov::forms {
namespace {

constexpr UINT_PTR kSubclassId = 0x7E5;

LRESULT CALLBACK GroupBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR /*id*/, DWORD_PTR /*data*/) {
  switch (message) {
    case WM_PAINT: {
      RECT update;
      if (GetUpdateRect(window, &update, FALSE)) {
        // The control's own children (a label inside) keep what they show.
        HDC dc = GetDCEx(window, nullptr, DCX_CACHE | DCX_CLIPCHILDREN | DCX_CLIPSIBLINGS);
        if (dc != nullptr) {
          FillRect(dc, &update, GetSysColorBrush(COLOR_BTNFACE));
          ReleaseDC(window, dc);
        }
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
