// Stand-ins for what a user answers: the message box and the open-file
// dialog, scripted by the test and recording what the program asked; and a
// fixture that builds MainWindow with them on an X display.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/form.h"
#include "forms/message_box.h"
#include "forms/open_file_dialog.h"

namespace tesvarov::testing {

struct ScriptedMessageBoxes {
  std::vector<forms::MessageBoxRequest> shown;
  std::deque<int> answers;  // IDOK, IDCANCEL...; IDOK when none is left
};

struct DialogRequest {
  HWND owner;
  std::string filterList;  // up to and with its closing "\0\0"
  DWORD filterIndex;
  std::string initialName;
  DWORD maxFile;
  DWORD flags;
  bool hasTitle, hasInitialDirectory, hasDefaultExtension;
};

struct ScriptedDialogs {
  std::vector<DialogRequest> opened;
  std::deque<std::optional<std::string>> picks;  // none: cancelled
};

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Handles what is queued; true when the program's loop would have ended.
  bool Pump();
  HWND Window() const { return window_->Window(); }
  HWND Control(size_t control) const { return window_->ControlWindow(control); }
  std::string ProgramDirectory() const { return programDirectory_; }
  void UseProgramDirectory(const std::string& directory);

  ScriptedMessageBoxes boxes_;
  ScriptedDialogs dialogs_;
  std::unique_ptr<forms::Form> window_;
  int exitCode_ = -1;

 private:
  std::string programDirectory_;
};

// Pixels of a window's client area as it paints itself (WM_PRINTCLIENT).
struct Capture {
  int width = 0, height = 0;
  std::vector<COLORREF> pixels;
  COLORREF At(int x, int y) const {
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
  int Count(COLORREF colour) const;
  // Pixels within a small distance of the colour, for smoothed text.
  int CountNear(COLORREF colour) const;
};
Capture CaptureClient(HWND window);
// Pixels of what `draw` paints on a bitmap of the given size.
Capture CaptureDrawing(int width, int height, const std::function<void(HDC)>& draw);

// The GBK program text as wide text, for comparing with W functions.
std::wstring Wide(const char* programText);

}  // namespace tesvarov::testing
