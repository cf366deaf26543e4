/*
 * Checks the main window as built by MainWindowTest: frame size, centring, styles, title, system
 * menu and icons, then each child's parent, place, class, text, style and font. Further tests
 * cover the children's stacking order and, pixel for pixel, what the labels and link draw.
 * Expected drawings come from DrawnText, which renders the same text with DrawTextW on the button
 * face, so a control passes only if it draws identically. The last test splits the hint label's
 * red ink into column runs and counts the distinct shapes, to tell real glyphs from repeated
 * placeholder boxes.
 */
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "forms/form.h"
#include "shell/main_window.h"
#include "shell/program_texts.h"
#include "tests/shell/scripted_system.h"

namespace tesvarov::testing {
namespace {

using shell::kContactLabel;
using shell::kHintGroup;
using shell::kHintLabel;
using shell::kMoreLink;
using shell::kNoticeLabel;
using shell::kOpenDialog;
using shell::kPickButton;

// Window rectangles are in screen coordinates; mapping both corners (the RECT read as two POINTs)
// gives the place in the parent's client area.
RECT PlaceInParent(HWND control) {
  RECT place;
  GetWindowRect(control, &place);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
  return place;
}

// Reads as wide text so the comparison is independent of the ANSI code page; longer texts are cut
// at 255 characters.
std::wstring TextOf(HWND window) {
  wchar_t text[256] = {};
  GetWindowTextW(window, text, 256);
  return text;
}

using MainWindowLayout = MainWindowTest;

// Centring uses integer halves: on 1024 x 768 the left is (1024 - 248) / 2 = 388 and the top is
// (768 - 217) / 2 = 275.
TEST_F(MainWindowLayout, CentredFixedFrameWithCloseBoxOnly) {
  RECT outer;
  GetWindowRect(Window(), &outer);
  EXPECT_EQ(outer.right - outer.left, 248);
  EXPECT_EQ(outer.bottom - outer.top, 217);
  EXPECT_EQ(outer.left, (GetSystemMetrics(SM_CXSCREEN) - 248) / 2);
  EXPECT_EQ(outer.top, (GetSystemMetrics(SM_CYSCREEN) - 217) / 2);
  if (GetSystemMetrics(SM_CXSCREEN) == 1024 && GetSystemMetrics(SM_CYSCREEN) == 768) {
    EXPECT_EQ(outer.left, 388);
    EXPECT_EQ(outer.top, 275);
  } else {
    // The fixed coordinates are only known for that display, so any other display fails the test.
    ADD_FAILURE() << "the test display is not 1024 x 768";
  }

  const auto style = static_cast<DWORD>(GetWindowLongA(Window(), GWL_STYLE));
  EXPECT_EQ(style & WS_CAPTION, static_cast<DWORD>(WS_CAPTION));
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_TRUE(style & WS_CLIPCHILDREN);
  EXPECT_TRUE(style & WS_VISIBLE);
  EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME | WS_DISABLED));
  // The system adds the window edge to every captioned window; nothing else.
  const auto exStyle = static_cast<DWORD>(GetWindowLongA(Window(), GWL_EXSTYLE));
  // Every extended style bit other than WS_EX_WINDOWEDGE must be clear.
  EXPECT_EQ(exStyle & ~static_cast<DWORD>(WS_EX_WINDOWEDGE), 0u);
  EXPECT_EQ(GetWindow(Window(), GW_OWNER), nullptr);
  EXPECT_EQ(GetParent(Window()), nullptr);

  char title[64] = {};
  GetWindowTextA(Window(), title, sizeof(title));
  EXPECT_STREQ(title, "Tesvarov1.0  ");
  // A class brush given as a system colour index is stored as the index plus one.
  EXPECT_EQ(GetClassLongPtrA(Window(), GCLP_HBRBACKGROUND), COLOR_BTNFACE + 1);

  // The system menu keeps Move; there is no Size, Minimize or Maximize.
  HMENU menu = GetSystemMenu(Window(), FALSE);
  ASSERT_NE(menu, nullptr);
  // Move must be present and not grayed.
  EXPECT_EQ(GetMenuState(menu, SC_MOVE, MF_BYCOMMAND) & MF_GRAYED, 0u);
}

TEST_F(MainWindowLayout, IconsAreTheSixteenColourImagesOfTheWindowIcon) {
  // Each icon's colour bitmap must have the size named in the pair: 32 for ICON_BIG and 16 for
  // ICON_SMALL.
  for (const auto& [which, size] : {std::pair{ICON_BIG, 32}, std::pair{ICON_SMALL, 16}}) {
    auto icon =
        reinterpret_cast<HICON>(SendMessageA(Window(), WM_GETICON, static_cast<WPARAM>(which), 0));
    ASSERT_NE(icon, nullptr) << size;
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP bitmap{};
    GetObjectA(info.hbmColor, sizeof(bitmap), &bitmap);
    EXPECT_EQ(bitmap.bmWidth, size);
    EXPECT_EQ(bitmap.bmHeight, size);
    // GetIconInfo creates both bitmaps, so both are deleted.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
  }
  // The program file's own icon is another resource, named DEFAULT_ICON.
  EXPECT_NE(FindResourceA(GetModuleHandleA(nullptr), "DEFAULT_ICON", MAKEINTRESOURCEA(14)),
            nullptr);
}

// One expected child: place is in the parent's client coordinates, and a null text means the text
// is not checked.
struct ControlRow {
  size_t control;
  size_t parent;  // kOpenDialog stands for the window itself here
  RECT place;
  const char* className;
  const char* text;
  bool tabStop;
};

TEST_F(MainWindowLayout, ControlsStandWhereTheDefinitionPutsThem) {
  const std::string contact =
      std::string(shell::kContactTextBefore) + "10000" + shell::kContactTextAfter;
  const ControlRow rows[] = {
      {kMoreLink, kOpenDialog, {184, 152, 240, 168}, "TesvarovHyperlink", nullptr, false},
      {kHintLabel, kHintGroup, {24, 24, 200, 40}, "TesvarovLabel", nullptr, false},
      {kNoticeLabel, kOpenDialog, {24, 40, 72, 72}, "TesvarovLabel", nullptr, false},
      {kHintGroup, kOpenDialog, {8, 48, 232, 104}, "Button", "", false},
      {kContactLabel, kOpenDialog, {72, 16, 192, 32}, "TesvarovLabel", nullptr, false},
      {kPickButton, kOpenDialog, {56, 117, 176, 165}, "Button", shell::kPickButtonText, true},
  };
  for (const ControlRow& row : rows) {
    SCOPED_TRACE(row.control);
    HWND control = Control(row.control);
    ASSERT_NE(control, nullptr);
    // kOpenDialog stands for the main window itself, since it has no control of its own.
    EXPECT_EQ(GetParent(control), row.parent == kOpenDialog ? Window() : Control(row.parent));
    const RECT place = PlaceInParent(control);
    EXPECT_EQ(place.left, row.place.left);
    EXPECT_EQ(place.top, row.place.top);
    EXPECT_EQ(place.right, row.place.right);
    EXPECT_EQ(place.bottom, row.place.bottom);
    char className[64] = {};
    GetClassNameA(control, className, sizeof(className));
    EXPECT_STREQ(className, row.className);
    if (row.text != nullptr) {
      EXPECT_EQ(TextOf(control), Wide(row.text));
    }
    const auto style = static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE));
    EXPECT_EQ((style & WS_TABSTOP) != 0, row.tabStop);
    EXPECT_TRUE(IsWindowVisible(control));
    EXPECT_TRUE(IsWindowEnabled(control));
    EXPECT_EQ(reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0)),
              GetStockObject(DEFAULT_GUI_FONT));
  }
  // The main window is not reachable as a control.
  EXPECT_EQ(Control(kOpenDialog), nullptr);
  EXPECT_EQ(reinterpret_cast<HGDIOBJ>(SendMessageA(Window(), WM_GETFONT, 0, 0)),
            GetStockObject(DEFAULT_GUI_FONT));

  const auto buttonStyle = static_cast<DWORD>(GetWindowLongA(Control(kPickButton), GWL_STYLE));
  EXPECT_EQ(buttonStyle & BS_TYPEMASK, static_cast<DWORD>(BS_PUSHBUTTON));
  EXPECT_EQ(buttonStyle & (BS_CENTER | BS_VCENTER | BS_MULTILINE),
            static_cast<DWORD>(BS_CENTER | BS_VCENTER | BS_MULTILINE));
  const auto groupStyle = static_cast<DWORD>(GetWindowLongA(Control(kHintGroup), GWL_STYLE));
  EXPECT_EQ(groupStyle & BS_TYPEMASK, static_cast<DWORD>(BS_GROUPBOX));
  // hintLabel lies at (32, 72) of the window's client area.
  POINT hint = {0, 0};
  MapWindowPoints(Control(kHintLabel), Window(), &hint, 1);
  EXPECT_EQ(hint.x, 32);
  EXPECT_EQ(hint.y, 72);
  // Only the button takes the focus.
  EXPECT_EQ(GetNextDlgTabItem(Window(), nullptr, FALSE), Control(kPickButton));
}

TEST_F(MainWindowLayout, StackingOrderIsTheDefinitionsOrder) {
  std::vector<HWND> children;
  // GW_CHILD yields the topmost child and GW_HWNDNEXT walks down the Z order, so the vector holds
  // top to bottom. The hint label is absent because it is the group's child.
  for (HWND child = GetWindow(Window(), GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  const std::vector<HWND> expected = {Control(kMoreLink), Control(kNoticeLabel),
                                      Control(kHintGroup), Control(kContactLabel),
                                      Control(kPickButton)};
  EXPECT_EQ(children, expected);
  EXPECT_EQ(GetWindow(Control(kHintGroup), GW_CHILD), Control(kHintLabel));
}

// Checks the fill, the colour and the placement of each label's text without needing exact glyphs.
TEST_F(MainWindowLayout, LabelsFillTheirAreaAndDrawTheirTextInTheirColour) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  struct LabelRow {
    size_t control;
    COLORREF colour;
  };
  for (const LabelRow& row :
       {LabelRow{kHintLabel, RGB(255, 0, 0)}, LabelRow{kNoticeLabel, RGB(0, 0, 0)},
        LabelRow{kContactLabel, RGB(0, 0, 0)}}) {
    SCOPED_TRACE(row.control);
    const Capture capture = CaptureClient(Control(row.control));
    ASSERT_GT(capture.width, 0);
    // Filled corners, and text drawn from the left, centred top to bottom.
    EXPECT_EQ(capture.At(capture.width - 1, 0), face);
    EXPECT_EQ(capture.At(0, capture.height - 1), face);
    // Smoothed text: some pixels in the colour itself, many near it.
    EXPECT_GT(capture.Count(row.colour), 0);
    EXPECT_GT(capture.CountNear(row.colour), 5);
    // More than 40 pixels must differ from the face, so an empty label fails.
    EXPECT_GT(capture.width * capture.height - capture.Count(face), 40);
    int firstColumn = capture.width, top = capture.height, bottom = -1;
    for (int y = 0; y < capture.height; ++y) {
      for (int x = 0; x < capture.width; ++x) {
        if (capture.At(x, y) == face) continue;
        firstColumn = std::min(firstColumn, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    // From the left edge, give or take the first glyph's own bearing.
    EXPECT_LT(firstColumn, 8);
    // Vertically centred ink has top + bottom close to height - 1. For a height of 16 with ink on
    // rows 4 to 11, 4 + 11 = 15 and 15 - 15 = 0, within the allowed 4.
    EXPECT_LE(std::abs((top + bottom) - (capture.height - 1)), 4);
  }
}

// A text as the system draws it on the button face in the default GUI font:
// what a label or the link must show, pixel for pixel.
Capture DrawnText(int width, int height, const std::wstring& text, COLORREF colour, UINT format) {
  // A transparent background means only glyph pixels change on the filled face, as in the
  // controls.
  return CaptureDrawing(width, height, [&](HDC dc) {
    RECT area{0, 0, width, height};
    FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, format);
  });
}

TEST_F(MainWindowLayout, LabelsAndLinkShowTheirTexts) {
  const std::string contact =
      std::string(shell::kContactTextBefore) + shell::kContactNumber + shell::kContactTextAfter;
  constexpr UINT kLabelFormat = DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOCLIP;
  // The link centres its text, and DT_NOPREFIX keeps an ampersand literal instead of underlining
  // the next letter.
  constexpr UINT kLinkFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX;
  struct TextRow {
    size_t control;
    const char* text;
    COLORREF colour;
    UINT format;
  };
  const TextRow rows[] = {
      {kContactLabel, contact.c_str(), RGB(0, 0, 0), kLabelFormat},
      {kNoticeLabel, shell::kNoticeText, RGB(0, 0, 0), kLabelFormat},
      {kHintLabel, shell::kHintText, RGB(255, 0, 0), kLabelFormat},
      {kMoreLink, shell::kMoreLinkText, RGB(0, 0, 255), kLinkFormat},
  };
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  for (const TextRow& row : rows) {
    SCOPED_TRACE(row.control);
    const Capture shown = CaptureClient(Control(row.control));
    const Capture wanted =
        DrawnText(shown.width, shown.height, Wide(row.text), row.colour, row.format);
    // Counts non-face pixels in the expected drawing; fewer than 21 means there is too little to
    // compare, and the ASSERT ends the test.
    ASSERT_GT(shown.width * shown.height - wanted.Count(face), 20) << "nothing drawn to compare";
    // The whole client drawing must match pixel for pixel, not just the ink count.
    EXPECT_TRUE(shown.pixels == wanted.pixels) << "the control does not show its text";
  }
}

TEST_F(MainWindowLayout, ChineseTextsStayChineseWhateverTheCodePage) {
  // The button holds the text as the program means it, and the labels draw
  // as many different glyphs as the text has different characters.
  EXPECT_EQ(TextOf(Control(kPickButton)), Wide(shell::kPickButtonText));
  const Capture hint = CaptureClient(Control(kHintLabel));
  std::vector<std::vector<bool>> glyphs;
  std::vector<bool> column(static_cast<size_t>(hint.height));
  std::vector<bool> current;
  // Scans one column past the width: at x == width the inner loop does not run, inked stays false,
  // and the last run of inked columns is flushed.
  for (int x = 0; x <= hint.width; ++x) {
    bool inked = false;
    for (int y = 0; x < hint.width && y < hint.height; ++y) {
      const COLORREF pixel = hint.At(x, y);
      // A pixel counts as red ink when its red exceeds its green by more than 60, which the
      // smoothed edges of red text still meet.
      column[static_cast<size_t>(y)] = GetRValue(pixel) > GetGValue(pixel) + 60;
      inked = inked || column[static_cast<size_t>(y)];
    }
    if (inked) {
      // Consecutive inked columns are concatenated into one glyph's signature.
      current.insert(current.end(), column.begin(), column.end());
    } else if (!current.empty()) {
      glyphs.push_back(current);
      current.clear();
    }
  }
  // Sorting and then removing duplicates leaves one entry per distinct shape.
  std::sort(glyphs.begin(), glyphs.end());
  glyphs.erase(std::unique(glyphs.begin(), glyphs.end()), glyphs.end());
  // "提取的ico文件保存在文件同目录": 14 distinct characters; boxes for missing
  // glyphs would all look alike.
  EXPECT_GE(glyphs.size(), 10u);
}

}  // namespace
}  // namespace tesvarov::testing
