// The GUI thread's message loop, with the facility's keys: Esc pressed alone
// in a form that closes on Esc becomes a close request.
#pragma once

#include <windows.h>

namespace tesvarov::forms {

// True when the message was Esc for a form and has become its WM_CLOSE.
bool TranslateFormKeys(const MSG& message);

// Runs until WM_QUIT; answers its exit code.
int RunMessageLoop();

// Handles the messages already queued, as the loop would; true when WM_QUIT
// came, with its exit code. For tests that drive windows step by step.
bool ProcessPendingMessages(int* exitCode);

}  // namespace tesvarov::forms
