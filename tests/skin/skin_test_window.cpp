/*
 * Builds a test window with one child control of each kind the tests look at, placed at fixed
 * client coordinates so that pixel checks can find them. The constructor registers the window
 * class, creates the top-level window, then adds each child through AddControl, which makes
 * `window` its parent and gives it no ID. Clicks are therefore told apart by handle: the window
 * procedure appends the sender of each BN_CLICKED to the process-wide list that ClickedButtons
 * returns. The destructor destroys the window and then dispatches the messages that follow from
 * that.
 */
#include "tests/skin/skin_test_window.h"

#include "forms/group_box_background.h"
#include "tests/skin/window_capture.h"

#include <commctrl.h>

namespace tesvarov::testing {

namespace {

constexpr wchar_t kWindowClass[] = L"TesvarovSkinTestWindow";

// Handles only clicks and owner drawing. Everything else goes to the default procedure, including
// painting the background and the group boxes.
LRESULT CALLBACK TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    // For BN_CLICKED the lParam is the sending control's handle. The message is consumed here and
    // not passed on.
    ClickedButtons().push_back(reinterpret_cast<HWND>(lParam));
    return 0;
  }
  if (message == WM_DRAWITEM) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    // The owner-drawn button is filled with the stock grey brush and nothing else, so its look
    // does not depend on any skin.
    FillRect(item->hDC, &item->rcItem, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    return TRUE;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterTestWindowClass() {
  // Registers the up-down and IP address classes that spin and ipAddress are created from; without
  // them those CreateWindowExW calls would find no class.
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_UPDOWN_CLASS | ICC_INTERNET_CLASSES};
  InitCommonControlsEx(&controls);
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = TestWindowProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  // System-colour brushes are given as the colour index plus one, so the client background is the
  // button face colour.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kWindowClass;
  // The result is not checked. When an earlier window has already registered the class, this
  // registration fails and the existing class is used as it stands.
  RegisterClassW(&windowClass);
}

}  // namespace

// There is one list for every window and the whole process, and nothing in this file empties it,
// so counts run on from earlier windows unless the caller clears it.
std::vector<HWND>& ClickedButtons() {
  static std::vector<HWND> clicked;
  return clicked;
}

SkinTestWindow::SkinTestWindow() {
  RegisterTestWindowClass();
  // WS_CLIPCHILDREN keeps the parent's own painting out of its children's areas, which is why the
  // group boxes below need their inside filled. Without WS_VISIBLE the window stays hidden until
  // it is shown.
  window = CreateWindowExW(0, kWindowClass, L"Skin test", WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN,
                           20, 20, 460, 340, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  constexpr DWORD kChild = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  noticeLabel = AddControl(L"Static", L"Notice", kChild, 24, 40, 48, 32);
  pickButton =
      AddControl(L"Button", L"Click to choose a file icon",
                 kChild | WS_TABSTOP | BS_PUSHBUTTON | BS_CENTER | BS_VCENTER | BS_MULTILINE, 56,
                 117, 120, 48);
  hintGroup = AddControl(L"Button", L"", kChild | BS_GROUPBOX, 8, 48, 224, 56);
  // As the program's window facility does: someone must paint a group
  // box's inside under a parent that clips its children.
  forms::FillGroupBoxBackground(hintGroup);
  // The label spans y 40 to 72 and so covers the group's top edge at y 48. Raising it to the top
  // of its siblings makes WS_CLIPSIBLINGS clip the group's frame under the label, and not the
  // other way round.
  SetWindowPos(noticeLabel, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);

  captionGroup = AddControl(L"Button", L"Options", kChild | BS_GROUPBOX, 8, 180, 224, 60);
  forms::FillGroupBoxBackground(captionGroup);
  edit = AddControl(L"Edit", L"text", kChild | WS_TABSTOP | ES_AUTOHSCROLL, 250, 10, 120, 22,
                    WS_EX_CLIENTEDGE);
  readOnlyEdit =
      AddControl(L"Edit", L"read only", kChild | ES_READONLY, 250, 40, 120, 22, WS_EX_CLIENTEDGE);
  spin = AddControl(UPDOWN_CLASSW, L"", kChild, 380, 10, 18, 24);
  dropDownList = AddControl(L"ComboBox", L"", kChild | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL,
                            250, 70, 140, 120);
  dropDownCombo =
      AddControl(L"ComboBox", L"", kChild | CBS_DROPDOWN | WS_VSCROLL, 250, 100, 140, 120);
  // Both lists get the same two items with the first selected, so each shows "first" in its closed
  // field. The simple combo and the list box stay empty.
  for (HWND combo : {dropDownList, dropDownCombo}) {
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"first"));
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"second"));
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
  }
  checkBox = AddControl(L"Button", L"Check", kChild | BS_AUTOCHECKBOX, 250, 130, 90, 20);
  // Starts checked, so the check mark is drawn without any click.
  SendMessageW(checkBox, BM_SETCHECK, BST_CHECKED, 0);
  radioButton = AddControl(L"Button", L"Radio", kChild | BS_AUTORADIOBUTTON, 250, 152, 90, 20);
  SendMessageW(radioButton, BM_SETCHECK, BST_CHECKED, 0);
  pushLikeCheckBox =
      AddControl(L"Button", L"Push-like", kChild | BS_AUTOCHECKBOX | BS_PUSHLIKE, 350, 130, 90, 40);

  ownerDrawnButton = AddControl(L"Button", L"Owner", kChild | BS_OWNERDRAW, 250, 180, 60, 24);
  bitmapButton = AddControl(L"Button", L"", kChild | BS_PUSHBUTTON | BS_BITMAP, 320, 180, 40, 24);
  simpleCombo = AddControl(L"ComboBox", L"", kChild | CBS_SIMPLE, 250, 210, 90, 60);
  ipAddress = AddControl(WC_IPADDRESSW, L"", kChild, 350, 210, 100, 22);
  listBox = AddControl(L"ListBox", L"", kChild | WS_BORDER, 350, 240, 90, 40);
  // Walks only the direct children, from the top of the z-order down, so the IP address control's
  // inner fields are not reached here. FALSE asks for no redraw while the window is still hidden.
  for (HWND control = GetWindow(window, GW_CHILD); control != nullptr;
       control = GetWindow(control, GW_HWNDNEXT)) {
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                 FALSE);
  }
}

SkinTestWindow::~SkinTestWindow() {
  if (window != nullptr) DestroyWindow(window);
  // Dispatches the messages queued by the destruction for about 20 ms before the destructor
  // returns.
  PumpMessages(20);
}

// Must be called after `window` exists, since it becomes the parent; with a null parent a WS_CHILD
// window cannot be created. hMenu is null, so every child has ID 0 and WM_COMMAND can tell them
// apart only by handle.
HWND SkinTestWindow::AddControl(const wchar_t* className, const wchar_t* text, DWORD style, int x,
                                int y, int width, int height, DWORD extendedStyle) {
  return CreateWindowExW(extendedStyle, className, text, style, x, y, width, height, window,
                         nullptr, GetModuleHandleW(nullptr), nullptr);
}

}  // namespace tesvarov::testing
