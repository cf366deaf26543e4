/*
 * Shows a task-modal message box through a replaceable runner and then restores the keyboard.
 * ShowMessageBox builds the request, records the active window and the focus, runs the runner and
 * maps its result to the program's answer code. The system runner calls MessageBoxA unless program
 * text needs the wide function; in that case it converts the text in two parts by code page.
 */
#include "forms/message_box.h"

#include "forms/program_text.h"

namespace tesvarov::forms {
namespace {

// "信息：" in GBK.
constexpr char kDefaultTitle[] = "\xD0\xC5\xCF\xA2\xA3\xBA";

int RunSystemMessageBox(const MessageBoxRequest& request, void* /*context*/) {
  if (!ProgramTextNeedsWideFunctions()) {
    return MessageBoxA(nullptr, request.text.c_str(), request.title.c_str(), request.style);
  }
  const std::string_view text = request.text;
  // Example: with programTextBytes 12, the first 12 bytes convert from the program code page and
  // the rest, such as a path, from the ANSI code page.
  const size_t split =
      request.programTextBytes < text.size() ? request.programTextBytes : text.size();
  std::wstring wideText = WideFromCodePage(text.substr(0, split), kProgramCodePage);
  wideText += WideFromCodePage(text.substr(split), CP_ACP);
  const std::wstring wideTitle = WideFromCodePage(request.title, kProgramCodePage);
  return MessageBoxW(nullptr, wideText.c_str(), wideTitle.c_str(), request.style);
}

MessageBoxRunner currentRunner = RunSystemMessageBox;
void* currentContext = nullptr;

// Where the keyboard was before a box. The box has no owner, so when it
// closes the system activates no window of ours and keys go nowhere until
// the user clicks one; taken back here as the box returns.
class KeyboardPlace {
 public:
  KeyboardPlace() : active_(GetActiveWindow()), focus_(GetFocus()) {}

  void TakeBack() const {
    if (active_ == nullptr || !IsWindow(active_) || !IsWindowVisible(active_) ||
        !IsWindowEnabled(active_)) {
      return;
    }
    // Activation is forced only when the window is no longer in front, so nothing is reordered
    // when it still is.
    if (GetActiveWindow() != active_ || GetForegroundWindow() != active_) {
      SetForegroundWindow(active_);
      SetActiveWindow(active_);
    }
    // The focus goes back only when it was in the restored window or one of its children and can
    // still take input.
    const bool focusInside = focus_ != nullptr && (focus_ == active_ || IsChild(active_, focus_));
    if (focusInside && IsWindow(focus_) && IsWindowVisible(focus_) && IsWindowEnabled(focus_) &&
        GetFocus() != focus_) {
      SetFocus(focus_);
    }
  }

 private:
  HWND active_;
  HWND focus_;
};

}  // namespace

void SetMessageBoxRunnerForTesting(MessageBoxRunner runner, void* context) {
  // A null runner restores the system's box and drops the context.
  currentRunner = runner != nullptr ? runner : RunSystemMessageBox;
  currentContext = runner != nullptr ? context : nullptr;
}

int32_t MessageBoxAnswerOf(int systemResult) {
  switch (systemResult) {
    case IDOK:
      return 0;
    case IDCANCEL:
      return 1;
    case IDABORT:
      return 2;
    case IDRETRY:
      return 3;
    case IDIGNORE:
      return 4;
    case IDYES:
      return 5;
    case IDNO:
      return 6;
    // Any other result, including 0 for a box that could not be shown, answers 0, the same as OK.
    default:
      return 0;
  }
}

int32_t ShowMessageBox(const std::string& text, int32_t style, const char* title,
                       size_t programTextBytes) {
  MessageBoxRequest request;
  request.text = text;
  request.programTextBytes = programTextBytes < text.size() ? programTextBytes : text.size();
  request.title = title != nullptr && title[0] != '\0' ? title : kDefaultTitle;
  request.style = static_cast<UINT>(style) | MB_TASKMODAL;
  const KeyboardPlace keyboard;
  const int answer = currentRunner(request, currentContext);
  keyboard.TakeBack();
  return MessageBoxAnswerOf(answer);
}

}  // namespace tesvarov::forms
