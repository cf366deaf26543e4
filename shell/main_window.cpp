/*
 * Holds MainWindow's fixed definition: its controls, its window style and the tables that bind the
 * window's and the pick button's events to their handlers. BuildMainWindow builds a Form from that
 * definition and records it, so handlers reach the window through MainWindow. The recorded pointer
 * does not own the window; the unique_ptr returned to the caller does, and it must outlive any
 * handler that runs.
 */
#include "shell/main_window.h"

#include <string>

#include "shell/extract_command.h"
#include "shell/main_window_events.h"
#include "shell/program_texts.h"

namespace tesvarov::shell {
namespace {

using forms::ControlKind;
using forms::EventBinding;

// Does not own the window. It is cleared before each build so that a failed build leaves it null.
forms::Form* builtWindow = nullptr;

constexpr EventBinding kWindowEvents[] = {
    {forms::kWindowCreatedEvent, OnMainWindowCreated},
    {forms::kWindowCanBeClosedEvent, OnMainWindowCanBeClosed},
};
constexpr EventBinding kPickButtonEvents[] = {
    {forms::kButtonClickEvent, OnPickButtonClick},
};

// Built once and kept static, so the c_str() pointer stored in the contact label's definition
// stays valid for the life of the program.
const std::string& ContactText() {
  static const std::string text =
      std::string(kContactTextBefore) + kContactNumber + kContactTextAfter;
  return text;
}

}  // namespace

const forms::WindowDefinition& MainWindowDefinition() {
  // The order here must match MainWindowControl, because controls are addressed by their place:
  // the hint label names its parent as kHintGroup, the group box's index.
  static const forms::ControlDefinition controls[] = {
      // "超级链接框1"
      {.name = "\xB3\xAC\xBC\xB6\xC1\xB4\xBD\xD3\xBF\xF2"
               "1",
       .kind = ControlKind::kHyperlink,
       .parent = forms::kParentIsWindow,
       .x = 184,
       .y = 152,
       .width = 56,
       .height = 16,
       .text = kMoreLinkText,
       .target = kAuthorPageAddress},
      // "标签4"
      {.name = "\xB1\xEA\xC7\xA9"
               "4",
       .kind = ControlKind::kLabel,
       .parent = kHintGroup,
       .x = 24,
       .y = 24,
       .width = 176,
       .height = 16,
       .text = kHintText,
       .textColour = RGB(255, 0, 0)},
      // "标签3"
      {.name = "\xB1\xEA\xC7\xA9"
               "3",
       .kind = ControlKind::kLabel,
       .parent = forms::kParentIsWindow,
       .x = 24,
       .y = 40,
       .width = 48,
       .height = 32,
       .text = kNoticeText},
      // "分组框2"
      {.name = "\xB7\xD6\xD7\xE9\xBF\xF2"
               "2",
       .kind = ControlKind::kGroupBox,
       .parent = forms::kParentIsWindow,
       .x = 8,
       .y = 48,
       .width = 224,
       .height = 56,
       .text = ""},
      // "标签1"
      {.name = "\xB1\xEA\xC7\xA9"
               "1",
       .kind = ControlKind::kLabel,
       .parent = forms::kParentIsWindow,
       .x = 72,
       .y = 16,
       .width = 120,
       .height = 16,
       .text = ContactText().c_str()},
      // "通用对话框1"
      {.name = "\xCD\xA8\xD3\xC3\xB6\xD4\xBB\xB0\xBF\xF2"
               "1",
       .kind = ControlKind::kOpenFileDialog,
       .parent = forms::kParentIsWindow,
       .x = 312,
       .y = 160,
       .width = 40,
       .height = 40,
       .text = "",
       .visible = false},
      // "按钮1"
      {.name = "\xB0\xB4\xC5\xA5"
               "1",
       .kind = ControlKind::kPushButton,
       .parent = forms::kParentIsWindow,
       .x = 56,
       .y = 117,
       .width = 120,
       .height = 48,
       .text = kPickButtonText,
       .style = BS_CENTER | BS_VCENTER | BS_MULTILINE | WS_TABSTOP,
       .events = kPickButtonEvents},
  };
  // Static, like the controls array, so the pointers held in the definition outlive every call.
  static const forms::WindowDefinition definition = {
      .title = kWindowTitle,
      .storedX = 50,
      .storedY = 50,
      .width = 248,
      .height = 217,
      .style = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN,
      .exStyle = 0,
      .iconGroup = kMainWindowIconGroup,
      .escapeCloses = true,
      .visible = true,
      .controls = controls,
      .events = kWindowEvents,
  };
  return definition;
}

std::unique_ptr<forms::Form> BuildMainWindow() {
  builtWindow = nullptr;
  std::unique_ptr<forms::Form> window = forms::Form::Build(MainWindowDefinition());
  builtWindow = window.get();
  return window;
}

// Null before any build and after a failed one.
forms::Form* MainWindow() { return builtWindow; }

}  // namespace tesvarov::shell
