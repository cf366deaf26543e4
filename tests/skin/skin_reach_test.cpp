// The skin reaches the controls of windows the thread opens later: the
// buttons of message boxes and the controls of the open-file dialog.
#include "skin/skin.h"
#include "skin/skin_testing.h"
#include "skin/skinned_kinds.h"
#include "tests/skin/modal_window_probe.h"
#include "tests/skin/skin_checks.h"

#include <commdlg.h>

#include <string>
#include <vector>

namespace tesvarov::testing {
namespace {

using SkinReachTest = SkinnedWindowTest;

// Appends each window it is given and returns TRUE so the enumeration goes on; EnumChildWindows
// also reaches children of children.
BOOL CALLBACK CollectWindow(HWND child, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
  return TRUE;
}

std::vector<HWND> DescendantsOf(HWND window) {
  std::vector<HWND> found;
  EnumChildWindows(window, CollectWindow, reinterpret_cast<LPARAM>(&found));
  return found;
}

// Invalidates the frames and every child and paints at once, then pumps, so the capture shows the
// skinned look of a window just opened.
WindowCapture CaptureShown(HWND window, const std::string& name) {
  RedrawWindow(window, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  PumpMessages(200);
  WindowCapture capture(window);
  SaveCapture(capture, name);
  return capture;
}

// The middle of a push button's top edge: the outline, one pixel inside
// the button-face ring.
COLORREF OutlineOf(const WindowCapture& capture, HWND button) {
  // For example, a 120-wide client is read at (60, 1).
  RECT client{};
  GetClientRect(button, &client);
  return capture.AtClient(button, client.right / 2, 1);
}

TEST_F(SkinReachTest, MessageBoxButtonsAreOliveAndForgottenWhenTheBoxCloses) {
  ApplyAndShow(skin::kSchemeOliveGreen);
  // Each box's buttons are taken over when it opens and must be released when it closes; the count
  // after the boxes is compared with this one.
  const std::size_t controlsBefore = skin::SkinnedControlCount();

  int buttonsSeen = 0;
  // After 100 ms the probe captures the box from inside MessageBoxW's own loop, checks OK and
  // Cancel, and closes the box with Cancel.
  ProbeNextModalWindow(100, [&](HWND box) {
    const WindowCapture capture = CaptureShown(box, "message-box-olive");
    for (HWND button : {GetDlgItem(box, IDOK), GetDlgItem(box, IDCANCEL)}) {
      ASSERT_NE(button, nullptr);
      EXPECT_TRUE(skin::IsSkinned(button));
      EXPECT_COLOUR(OutlineOf(capture, button), kOliveOutline);
      ++buttonsSeen;
    }
  });
  MessageBoxW(nullptr, L"A message", L"Box", MB_OKCANCEL | MB_TASKMODAL);
  ASSERT_TRUE(ModalWindowWasProbed()) << "no message box was seen";
  EXPECT_EQ(buttonsSeen, 2);

  // Many boxes later the facility holds no more controls than before.
  for (int box = 0; box < 12; ++box) {
    // Uses a shorter 10 ms delay each time, and each box must show its OK button skinned.
    ProbeNextModalWindow(10,
                         [](HWND shown) { EXPECT_TRUE(skin::IsSkinned(GetDlgItem(shown, IDOK))); });
    MessageBoxW(nullptr, L"Again", L"Box", MB_OKCANCEL | MB_TASKMODAL);
    ASSERT_TRUE(ModalWindowWasProbed());
  }
  // Lets messages left over from the last box be handled before counting.
  PumpMessages(50);
  EXPECT_EQ(skin::SkinnedControlCount(), controlsBefore);
}

TEST_F(SkinReachTest, OpenFileDialogButtonsCombosAndEditsAreOlive) {
  ApplyAndShow(skin::kSchemeOliveGreen);
  const std::size_t controlsBefore = skin::SkinnedControlCount();

  int pushButtons = 0;
  int comboBoxes = 0;
  int edits = 0;
  // The dialog gets 300 ms before the first look, then up to 50 ticks.
  ProbeNextModalWindow(300, [&](HWND dialog) {
    const WindowCapture capture = CaptureShown(dialog, "open-file-dialog-olive");
    for (HWND control : DescendantsOf(dialog)) {
      // Hidden controls, and kinds outside the skin's list, are passed over.
      if (!IsWindowVisible(control)) continue;
      const skin::SkinnedKind kind = skin::KindOfWindow(control);
      if (kind == skin::SkinnedKind::kNone) continue;
      EXPECT_TRUE(skin::IsSkinned(control)) << "a control of a skinned kind was not taken over";
      RECT client{};
      GetClientRect(control, &client);
      if (kind == skin::SkinnedKind::kPushButton) {
        EXPECT_COLOUR(OutlineOf(capture, control), kOliveOutline);
        ++pushButtons;
      } else if (kind == skin::SkinnedKind::kComboBox) {
        EXPECT_COLOUR(capture.AtClient(control, 0, client.bottom / 2), kOliveFrame);
        ++comboBoxes;
      } else if (kind == skin::SkinnedKind::kEdit) {
        // The file name is typed into an edit box, on its own or inside a
        // combo box; one on its own with a border shows the olive frame.
        ++edits;
        const bool ownFrame = (GetWindowLongPtrW(control, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0 ||
                              (GetWindowLongPtrW(control, GWL_STYLE) & WS_BORDER) != 0;
        // An edit whose parent is itself a skinned kind, such as the edit inside a combo box, is
        // left to its parent's check; only a bordered edit on its own is read at its window's left
        // edge.
        if (ownFrame && skin::KindOfWindow(GetParent(control)) == skin::SkinnedKind::kNone) {
          RECT area{};
          GetWindowRect(control, &area);
          EXPECT_COLOUR(capture.AtWindow(control, 0, (area.bottom - area.top) / 2), kOliveFrame);
        }
      }
    }
  });
  wchar_t file[MAX_PATH] = {};
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(dialog);
  // Gives one description and one pattern list; the literal's own terminator supplies the second
  // null that ends the filter list.
  dialog.lpstrFilter = L"Icons\0*.exe;*.dll;*.ico;*.icl\0";
  dialog.lpstrFile = file;
  dialog.nMaxFile = MAX_PATH;
  dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
  // Returns once the probe has cancelled the dialog; its result is not needed.
  GetOpenFileNameW(&dialog);
  ASSERT_TRUE(ModalWindowWasProbed()) << "no open-file dialog was seen";
  EXPECT_GE(pushButtons, 2) << "Open and Cancel";
  EXPECT_GE(comboBoxes, 2) << "the folder and the file type at least";
  EXPECT_GE(edits, 1) << "the file name";
  PumpMessages(50);
  // The count is back at its old value, so the dialog's controls were released when it closed.
  EXPECT_EQ(skin::SkinnedControlCount(), controlsBefore);
}

}  // namespace
}  // namespace tesvarov::testing
