// GDI objects, device contexts and the DC states that painting changes and
// must put back, each owned until its owner goes.
#pragma once

#include <windows.h>

#include "platform/win32/unique_handle.h"

namespace tesvarov::platform::win32 {

template <typename Object>
using UniqueGdiObject = UniqueHandle<ReleasedBy<Object, &DeleteObject>>;
using UniqueRegion = UniqueGdiObject<HRGN>;
using UniqueBitmap = UniqueGdiObject<HBITMAP>;

// A DC of our own, from CreateCompatibleDC.
using UniqueMemoryDc = UniqueHandle<ReleasedBy<HDC, &DeleteDC>>;

// A DC lent by the window manager (GetDC, GetDCEx, GetWindowDC).
using ReleasedWindowDc = ReleasedWithOwner<HDC, HWND, &ReleaseDC>;
using WindowDc = UniqueHandle<ReleasedWindowDc>;
inline WindowDc BorrowWindowDc(HWND window) {
  return WindowDc(GetWindowDC(window), ReleasedWindowDc{.owner = window});
}
inline WindowDc BorrowClientDc(HWND window, DWORD flags) {
  return WindowDc(GetDCEx(window, nullptr, flags), ReleasedWindowDc{.owner = window});
}

// BeginPaint's DC, ended with EndPaint.
struct EndedPainting {
  using Handle = HDC;
  static constexpr Handle None() { return nullptr; }
  HWND window = nullptr;
  PAINTSTRUCT paint{};
  void operator()(Handle /*dc*/) const { EndPaint(window, &paint); }
};
using PaintDc = UniqueHandle<EndedPainting>;
inline PaintDc BeginPainting(HWND window) {
  EndedPainting painting{.window = window};
  HDC dc = BeginPaint(window, &painting.paint);
  return PaintDc(dc, painting);
}

// The object that was selected before, selected again when the owner goes.
using RestoredSelection = ReleasedWithOwner<HGDIOBJ, HDC, &SelectObject>;
using Selection = UniqueHandle<RestoredSelection>;
inline Selection SelectIntoDc(HDC dc, HGDIOBJ object) {
  return Selection(SelectObject(dc, object), RestoredSelection{.owner = dc});
}

// Everything SaveDC keeps (objects, colours, modes, clipping), put back at
// once when the owner goes.
// SaveDC answers 0 when it fails.
using RestoredDcState = ReleasedWithOwner<int, HDC, &RestoreDC>;
using SavedDcState = UniqueHandle<RestoredDcState>;
inline SavedDcState SaveDcState(HDC dc) {
  return SavedDcState(SaveDC(dc), RestoredDcState{.owner = dc});
}

}  // namespace tesvarov::platform::win32
