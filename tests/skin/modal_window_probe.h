// Looks inside a modal window (a message box, the open-file dialog) while
// its own message loop runs: a thread timer fires inside that loop, hands
// the window to a check and then closes it with Cancel.
#pragma once

#include <windows.h>

#include <functional>

namespace tesvarov::testing {

using ModalWindowCheck = std::function<void(HWND modalWindow)>;

// Arms the probe: the first top-level dialog window of this thread that is
// visible after `delayMilliseconds` is given to `check` and then closed.
// Call it right before the call that runs the modal loop.
void ProbeNextModalWindow(int delayMilliseconds, ModalWindowCheck check);

// Whether the armed probe found a window and ran its check.
bool ModalWindowWasProbed();

}  // namespace tesvarov::testing
