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
  const size_t split =
      request.programTextBytes < text.size() ? request.programTextBytes : text.size();
  std::wstring wideText = WideFromCodePage(text.substr(0, split), kProgramCodePage);
  wideText += WideFromCodePage(text.substr(split), CP_ACP);
  const std::wstring wideTitle = WideFromCodePage(request.title, kProgramCodePage);
  return MessageBoxW(nullptr, wideText.c_str(), wideTitle.c_str(), request.style);
}

MessageBoxRunner currentRunner = RunSystemMessageBox;
void* currentContext = nullptr;

}  // namespace

void SetMessageBoxRunnerForTesting(MessageBoxRunner runner, void* context) {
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
  return MessageBoxAnswerOf(currentRunner(request, currentContext));
}

}  // namespace tesvarov::forms
