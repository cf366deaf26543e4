/*
 * Runs the GUI thread's message loop, passing each message through the Esc translation before the
 * usual translate and dispatch.
 */
#include "forms/message_loop.h"

#include "forms/form.h"

namespace tesvarov::forms {
namespace {

bool IsDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

void Dispatch(const MSG& message) {
  if (TranslateFormKeys(message)) return;
  TranslateMessage(&message);
  DispatchMessageA(&message);
}

}  // namespace

bool TranslateFormKeys(const MSG& message) {
  if (message.message != WM_KEYDOWN || message.wParam != VK_ESCAPE) return false;
  // Esc with Ctrl, Shift or Alt held is left to the focused control.
  if (IsDown(VK_CONTROL) || IsDown(VK_SHIFT) || IsDown(VK_MENU)) return false;
  HWND root = GetAncestor(message.hwnd, GA_ROOT);
  const Form* form = Form::OfWindow(root);
  if (form == nullptr || !form->Definition().escapeCloses) return false;
  // Posting WM_CLOSE to the top-level window makes Esc act like the close box; returning true
  // keeps the key from reaching the control.
  PostMessageA(root, WM_CLOSE, 0, 0);
  return true;
}

int RunMessageLoop() {
  MSG message;
  BOOL got;
  while ((got = GetMessageA(&message, nullptr, 0, 0)) != 0) {
    // A GetMessage failure ends the loop with exit code 0.
    if (got == -1) return 0;
    Dispatch(message);
  }
  return static_cast<int>(message.wParam);
}

bool ProcessPendingMessages(int* exitCode) {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    // The loop stops at WM_QUIT and leaves any later messages queued.
    if (message.message == WM_QUIT) {
      *exitCode = static_cast<int>(message.wParam);
      return true;
    }
    Dispatch(message);
  }
  return false;
}

}  // namespace tesvarov::forms
