// A window built from its definition, with its controls, the events raised
// to the bound handlers and the properties addressed by number.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "forms/form_definition.h"
#include "forms/hyperlink_control.h"
#include "forms/label_control.h"
#include "forms/open_file_dialog.h"
#include "platform/win32/owned_handles.h"

namespace tesvarov::forms {

class Form {
 public:
  // Builds the window hidden, creates the controls, raises Created and
  // shows the window as the definition says. Null when it cannot be built.
  static std::unique_ptr<Form> Build(const WindowDefinition& definition);
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;
  ~Form();

  // Null once the window has been destroyed.
  HWND Window() const { return window_; }
  // Null for a control without a window (the open-file dialog).
  HWND ControlWindow(size_t control) const { return controls_[control].window; }
  const WindowDefinition& Definition() const { return definition_; }

  // Text properties by number; an unknown number reads empty and writes
  // nothing.
  std::string Property(size_t control, int32_t number) const;
  void SetProperty(size_t control, int32_t number, const std::string& value);
  // Runs an open-file dialog control modally; true when a file was confirmed.
  bool OpenDialog(size_t control);

  const HyperlinkState* Hyperlink(size_t control) const { return controls_[control].link.get(); }

  // The form of a window of the facility, or null.
  static Form* OfWindow(HWND window);

 private:
  struct Control {
    HWND window = nullptr;
    std::unique_ptr<LabelState> label;
    std::unique_ptr<HyperlinkState> link;
    std::unique_ptr<OpenFileDialog> dialog;
  };

  explicit Form(const WindowDefinition& definition);
  bool CreateWindowAndControls();
  bool CreateControl(size_t index);
  bool ParentExists(size_t index, const std::vector<bool>& created) const;
  void StackInDefinitionOrder();
  void SetIcons();
  EventAnswer Raise(std::span<const EventBinding> events, int32_t event);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  const WindowDefinition& definition_;
  HWND window_ = nullptr;
  std::vector<Control> controls_;
  platform::win32::UniqueIcon largeIcon_;
  platform::win32::UniqueIcon smallIcon_;
  HFONT font_ = nullptr;
  // A form given up while being built ends no message loop.
  bool abandoned_ = false;
};

}  // namespace tesvarov::forms
