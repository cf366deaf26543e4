/*
 * Implements the MainWindowTest fixture and the pixel-capture helpers used by the shell tests.
 * SetUp routes message boxes and open-file dialogs to scripted runners that record each request
 * and answer from the fixture's queues. It then points the program directory at a fresh folder for
 * this test, builds the main window and pumps its pending messages. TearDown destroys the window
 * and pumps again before unhooking the runners. Captures render a drawing or a window's client
 * area into a pixel vector, for exact or near colour counts.
 */
#include "tests/shell/scripted_system.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

#include "forms/message_loop.h"
#include "forms/program_directory.h"
#include "forms/program_text.h"
#include "shell/main_window.h"
#include "tests/support/drawn_pixels.h"
#include "tests/support/test_paths.h"

namespace tesvarov::testing {
namespace {

// Records the request, then answers from the front of the queue; when the queue is empty it
// answers IDOK.
int RunScriptedBox(const forms::MessageBoxRequest& request, void* context) {
  auto* boxes = static_cast<ScriptedMessageBoxes*>(context);
  boxes->shown.push_back(request);
  if (boxes->answers.empty()) return IDOK;
  const int answer = boxes->answers.front();
  boxes->answers.pop_front();
  return answer;
}

// A filter list is null-separated strings ending in a double null. For "A\0*.a\0\0", length stops
// at 5, where two nulls meet, and the copy keeps all 7 bytes, terminators included.
std::string FilterListOf(const char* list) {
  if (list == nullptr) return {};
  size_t length = 0;
  while (list[length] != '\0' || list[length + 1] != '\0') ++length;
  return std::string(list, length + 2);
}

BOOL RunScriptedDialog(OPENFILENAMEA* request, void* context) {
  auto* dialogs = static_cast<ScriptedDialogs*>(context);
  dialogs->opened.push_back({request->hwndOwner, FilterListOf(request->lpstrFilter),
                             request->nFilterIndex, request->lpstrFile, request->nMaxFile,
                             request->Flags, request->lpstrTitle != nullptr,
                             request->lpstrInitialDir != nullptr, request->lpstrDefExt != nullptr});
  // An empty queue and a queued empty optional both mean Cancel; only the empty optional is
  // consumed.
  if (dialogs->picks.empty() || !dialogs->picks.front().has_value()) {
    if (!dialogs->picks.empty()) dialogs->picks.pop_front();
    // A cancelled dialog leaves the name buffer to the caller as it was.
    return FALSE;
  }
  const std::string pick = *dialogs->picks.front();
  dialogs->picks.pop_front();
  // The name needs room for its terminator, so a pick of nMaxFile characters or more is refused
  // without writing.
  if (pick.size() >= request->nMaxFile) return FALSE;
  std::memcpy(request->lpstrFile, pick.c_str(), pick.size() + 1);
  return TRUE;
}

// The suite runs once per code page, at the same time: each run has
// folders of its own.
std::string FreshFolderOfThisTest() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string folder = JoinPath(OutputDir("shell-cp" + std::to_string(GetACP())),
                                std::string(test->test_suite_name()) + "." + test->name());
  std::error_code ignored;
  // Earlier runs' files are cleared; errors are ignored, so a missing folder is not a failure.
  std::filesystem::remove_all(folder, ignored);
  std::filesystem::create_directories(folder, ignored);
  return folder;
}

}  // namespace

void MainWindowTest::SetUp() {
  // The runners and the program directory are set before the window is built, so anything shown or
  // read during construction goes through them.
  forms::SetMessageBoxRunnerForTesting(RunScriptedBox, &boxes_);
  forms::SetOpenFileNameRunnerForTesting(RunScriptedDialog, &dialogs_);
  UseProgramDirectory(FreshFolderOfThisTest());
  window_ = shell::BuildMainWindow();
  ASSERT_NE(window_, nullptr);
  ASSERT_NE(window_->Window(), nullptr);
  Pump();
}

void MainWindowTest::TearDown() {
  window_.reset();
  // Pumping after the window is destroyed lets its destruction messages run while the scripted
  // runners are still installed.
  Pump();
  forms::SetMessageBoxRunnerForTesting(nullptr, nullptr);
  forms::SetOpenFileNameRunnerForTesting(nullptr, nullptr);
}

void MainWindowTest::UseProgramDirectory(const std::string& directory) {
  programDirectory_ = directory;
  forms::SetProgramDirectoryForTesting(directory);
}

// Returns true when a quit message was processed, keeping its exit code in exitCode_; otherwise
// exitCode_ is left as it was.
bool MainWindowTest::Pump() {
  int exitCode = -1;
  const bool quit = forms::ProcessPendingMessages(&exitCode);
  if (quit) exitCode_ = exitCode;
  return quit;
}

int Capture::Count(COLORREF colour) const {
  return static_cast<int>(std::count(pixels.begin(), pixels.end(), colour));
}

int Capture::CountNear(COLORREF colour) const {
  // Near means the sum of the channel differences is below 160; pure red and (200, 40, 40) differ
  // by 55 + 40 + 40 = 135, which counts.
  return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), [colour](COLORREF pixel) {
    return std::abs(GetRValue(pixel) - GetRValue(colour)) +
               std::abs(GetGValue(pixel) - GetGValue(colour)) +
               std::abs(GetBValue(pixel) - GetBValue(colour)) <
           160;
  }));
}

Capture CaptureDrawing(int width, int height, const std::function<void(HDC)>& draw) {
  Capture capture;
  capture.width = width;
  capture.height = height;
  capture.pixels = PixelsDrawn(width, height, draw);
  return capture;
}

Capture CaptureClient(HWND window) {
  RECT area;
  GetClientRect(window, &area);
  // The client rectangle starts at (0, 0), so right and bottom are the width and height;
  // WM_PRINTCLIENT makes the control paint into the capture's DC.
  return CaptureDrawing(area.right, area.bottom, [window](HDC dc) {
    SendMessageA(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  });
}

std::wstring Wide(const char* programText) {
  // Converts with the program's own code page rather than the system's ANSI code page, so the
  // expected texts are the same under every code page.
  return forms::WideFromCodePage(programText, forms::kProgramCodePage);
}

}  // namespace tesvarov::testing
