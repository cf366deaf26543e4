// The program's one run: prepare the window facility, build MainWindow, run
// the message loop until it has been closed.
#pragma once

namespace tesvarov::shell {

// 0 after a normal end; 1 when the program could not start its window.
int RunProgram();

}  // namespace tesvarov::shell
