// The program's message box: MessageBoxA with no owner window, task-modal,
// titled "信息：" unless the caller gives a title, answering the button
// pressed as OK 0, Cancel 1, Abort 2, Retry 3, Ignore 4, Yes 5, No 6, and 0
// when no box could be shown. When the box returns, the window that was
// active before it is active again, with the focus where it was.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace tesvarov::forms {

inline constexpr int32_t kMessageBoxOk = 0;
inline constexpr int32_t kMessageBoxCancel = 1;

// What reaches the system. `text` is program text (GBK) up to
// `programTextBytes` and text of the ANSI code page after it (a path).
struct MessageBoxRequest {
  std::string text;
  size_t programTextBytes = 0;
  std::string title;  // program text
  UINT style = 0;     // with MB_TASKMODAL added
};

// Shows the box and answers the system's IDOK, IDCANCEL, ... or 0. Tests
// put a scripted stand-in in place of the system's box.
using MessageBoxRunner = int (*)(const MessageBoxRequest& request, void* context);
void SetMessageBoxRunnerForTesting(MessageBoxRunner runner, void* context);

// `text` is wholly program text unless `programTextBytes` says where the
// system's text begins; a null or empty title gives "信息：".
int32_t ShowMessageBox(const std::string& text, int32_t style, const char* title = nullptr,
                       size_t programTextBytes = std::string::npos);

// The answer code of a system button identifier (IDOK gives 0, and so on).
int32_t MessageBoxAnswerOf(int systemResult);

}  // namespace tesvarov::forms
