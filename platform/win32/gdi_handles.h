// GDI objects, device contexts and the DC states that painting changes and
// must put back, each owned until its owner goes.
#pragma once

#include <windows.h>

#include "platform/win32/unique_handle.h"

namespace tesvarov::platform::win32 {

template <typename Object>
struct DeletedGdiObject : NullMeansNone<Object> {
  void operator()(Object object) const { DeleteObject(object); }
};
template <typename Object>
using UniqueGdiObject = UniqueHandle<DeletedGdiObject<Object>>;
using UniqueRegion = UniqueGdiObject<HRGN>;
using UniqueBitmap = UniqueGdiObject<HBITMAP>;

// A DC of our own, from CreateCompatibleDC.
struct DeletedDc : NullMeansNone<HDC> {
  void operator()(Handle dc) const { DeleteDC(dc); }
};
using UniqueMemoryDc = UniqueHandle<DeletedDc>;

// A DC lent by the window manager (GetDC, GetDCEx, GetWindowDC).
struct ReleasedWindowDc {
  using Handle = HDC;
  static constexpr Handle None() { return nullptr; }
  HWND window = nullptr;
  void operator()(Handle dc) const { ReleaseDC(window, dc); }
};
using WindowDc = UniqueHandle<ReleasedWindowDc>;
inline WindowDc BorrowWindowDc(HWND window) {
  return WindowDc(GetWindowDC(window), ReleasedWindowDc{.window = window});
}
inline WindowDc BorrowClientDc(HWND window, DWORD flags) {
  return WindowDc(GetDCEx(window, nullptr, flags), ReleasedWindowDc{.window = window});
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
struct RestoredSelection {
  using Handle = HGDIOBJ;
  static constexpr Handle None() { return nullptr; }
  HDC dc = nullptr;
  void operator()(Handle previous) const { SelectObject(dc, previous); }
};
using Selection = UniqueHandle<RestoredSelection>;
inline Selection SelectIntoDc(HDC dc, HGDIOBJ object) {
  return Selection(SelectObject(dc, object), RestoredSelection{.dc = dc});
}

// Everything SaveDC keeps (objects, colours, modes, clipping), put back at
// once when the owner goes.
struct RestoredDcState {
  using Handle = int;
  static constexpr Handle None() { return 0; }
  HDC dc = nullptr;
  void operator()(Handle saved) const { RestoreDC(dc, saved); }
};
using SavedDcState = UniqueHandle<RestoredDcState>;
inline SavedDcState SaveDcState(HDC dc) {
  return SavedDcState(SaveDC(dc), RestoredDcState{.dc = dc});
}

}  // namespace tesvarov::platform::win32
