/*
 * Starts the program: it prepares the window facility, builds MainWindow, and runs the message
 * loop, showing an error and returning 1 if either of the first two steps fails.
 */
#include "shell/run_program.h"

#include "forms/message_box.h"
#include "forms/message_loop.h"
#include "forms/program_directory.h"
#include "shell/main_window.h"
#include "shell/program_texts.h"

namespace tesvarov::shell {

int RunProgram() {
  if (!forms::PrepareFacility()) {
    forms::ShowMessageBox(kNoProgramDirectoryText, MB_OK | MB_ICONERROR);
    return 1;
  }
  // Held here so that the window lives until the message loop returns.
  std::unique_ptr<forms::Form> window = BuildMainWindow();
  if (window == nullptr) {
    forms::ShowMessageBox(kCannotBuildWindowText, MB_OK | MB_ICONERROR);
    return 1;
  }
  forms::RunMessageLoop();
  return 0;
}

}  // namespace tesvarov::shell
