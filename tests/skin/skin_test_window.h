// A window like the program's main window (a push button and a group box
// at the same places, a label over the group's frame) with one control of
// every other skinned kind, and a few that keep their own look.
#pragma once

#include <windows.h>

#include <vector>

namespace tesvarov::testing {

struct SkinTestWindow {
  SkinTestWindow();
  ~SkinTestWindow();
  SkinTestWindow(const SkinTestWindow&) = delete;
  SkinTestWindow& operator=(const SkinTestWindow&) = delete;

  // Creates a child control of the window.
  HWND AddControl(const wchar_t* className, const wchar_t* text, DWORD style, int x, int y,
                  int width, int height, DWORD extendedStyle = 0);

  HWND window = nullptr;
  // Like the main window's.
  HWND pickButton = nullptr;
  HWND hintGroup = nullptr;
  HWND noticeLabel = nullptr;
  // The other skinned kinds.
  HWND captionGroup = nullptr;
  HWND edit = nullptr;
  HWND readOnlyEdit = nullptr;
  HWND spin = nullptr;
  HWND dropDownList = nullptr;
  HWND dropDownCombo = nullptr;
  HWND checkBox = nullptr;
  HWND radioButton = nullptr;
  HWND pushLikeCheckBox = nullptr;
  // Kinds that keep their own look.
  HWND ownerDrawnButton = nullptr;
  HWND bitmapButton = nullptr;
  HWND simpleCombo = nullptr;
  HWND ipAddress = nullptr;
  HWND listBox = nullptr;
};

// The controls that reported BN_CLICKED to the test window, in order.
std::vector<HWND>& ClickedButtons();

}  // namespace tesvarov::testing
