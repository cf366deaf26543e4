/*
 * Builds a top-level window and its child controls from a WindowDefinition, and routes window
 * messages to the owning Form. Build creates the window with this Form as its creation parameter;
 * Procedure stores that pointer and forwards the window's own messages to Handle. Controls are
 * kept in controls_ at the same index as their definitions, and each one's command ID is 1000 plus
 * that index. A count shared by all forms posts the quit message when the last window is
 * destroyed.
 */
#include "forms/form.h"

#include "forms/group_box_background.h"
#include "forms/icon_choice.h"
#include "forms/program_text.h"

namespace tesvarov::forms {
namespace {

constexpr char kFormClassName[] = "TesvarovForm";
constexpr wchar_t kFormClassNameWide[] = L"TesvarovForm";
constexpr int kFirstControlId = 1000;
// Incremented when a form's window is created and decremented in WM_DESTROY.
int liveForms = 0;

bool UsesWideWindows() { return ProgramTextNeedsWideFunctions(); }

// Kinds not listed get no button style; labels and hyperlinks use their own classes.
DWORD KindStyle(ControlKind kind) {
  switch (kind) {
    case ControlKind::kGroupBox:
      return BS_GROUPBOX;
    case ControlKind::kPushButton:
      return BS_PUSHBUTTON;
    default:
      return 0;
  }
}

}  // namespace

Form::Form(const WindowDefinition& definition) : definition_(definition) {}

// After WM_DESTROY has run, window_ is null, so a window the user closed is not destroyed twice.
Form::~Form() {
  // The window goes first: it shows the icons until then.
  if (window_ != nullptr) DestroyWindow(window_);
}

// The created event runs before the group boxes are filled and before the window is shown, so a
// handler can adjust controls while they are still hidden.
std::unique_ptr<Form> Form::Build(const WindowDefinition& definition) {
  std::unique_ptr<Form> form(new Form(definition));
  if (!form->CreateWindowAndControls()) {
    // Set before the unique_ptr deletes the form, so that destroying its half-built window does
    // not post the quit message.
    form->abandoned_ = true;
    return nullptr;
  }
  form->Raise(definition.events, kWindowCreatedEvent);
  for (size_t index = 0; index < definition.controls.size(); ++index) {
    if (definition.controls[index].kind == ControlKind::kGroupBox) {
      FillGroupBoxBackground(form->controls_[index].window);
    }
  }
  if (definition.visible && form->window_ != nullptr) ShowWindow(form->window_, SW_SHOW);
  return form;
}

Form* Form::OfWindow(HWND window) {
  if (window == nullptr) return nullptr;
  char className[32] = {};
  GetClassNameA(window, className, sizeof(className));
  if (lstrcmpA(className, kFormClassName) != 0) return nullptr;
  return reinterpret_cast<Form*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

bool Form::CreateWindowAndControls() {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  const int width = definition_.width;
  const int height = definition_.height;
  // Centres on the primary screen: a screen 1024 wide and a form 400 wide give x = 312.
  const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  // Stripped so the window stays hidden until Build finishes and shows it only if the definition
  // asks.
  const DWORD style = definition_.style & ~static_cast<DWORD>(WS_VISIBLE);
  if (UsesWideWindows()) {
    // Registered once per process. Each branch has its own static, so a failure is remembered and
    // every later form in that branch fails too.
    static const ATOM registered = [] {
      WNDCLASSEXW windowClass{};
      windowClass.cbSize = sizeof(windowClass);
      windowClass.lpfnWndProc = Procedure;
      windowClass.hInstance = GetModuleHandleW(nullptr);
      windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
      windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
      windowClass.lpszClassName = kFormClassNameWide;
      return RegisterClassExW(&windowClass);
    }();
    if (registered == 0) return false;
    const std::wstring title = WideFromCodePage(definition_.title, kProgramCodePage);
    // Passing this lets Procedure store the form at WM_NCCREATE.
    window_ = CreateWindowExW(definition_.exStyle, kFormClassNameWide, title.c_str(), style, x, y,
                              width, height, nullptr, nullptr, instance, this);
  } else {
    static const ATOM registered = [] {
      WNDCLASSEXA windowClass{};
      windowClass.cbSize = sizeof(windowClass);
      windowClass.lpfnWndProc = Procedure;
      windowClass.hInstance = GetModuleHandleA(nullptr);
      windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
      windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
      windowClass.lpszClassName = kFormClassName;
      return RegisterClassExA(&windowClass);
    }();
    if (registered == 0) return false;
    window_ = CreateWindowExA(definition_.exStyle, kFormClassName, definition_.title, style, x, y,
                              width, height, nullptr, nullptr, instance, this);
  }
  if (window_ == nullptr) return false;
  ++liveForms;
  SetIcons();
  SendMessageA(window_, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
               FALSE);
  // Sized before creation so that children can find their parent's window by index.
  controls_.resize(definition_.controls.size());
  // A control may be defined before its parent: each round creates those
  // whose parent exists, until all exist or a round makes no progress.
  std::vector<bool> created(controls_.size(), false);
  // Example: control 0 with parent 1, and control 1 on the window. The first round creates 1, and
  // the second creates 0.
  for (size_t remaining = controls_.size(); remaining > 0;) {
    const size_t before = remaining;
    for (size_t index = 0; index < controls_.size(); ++index) {
      if (created[index] || !ParentExists(index, created)) continue;
      if (!CreateControl(index)) return false;
      created[index] = true;
      --remaining;
    }
    // A round that creates nothing means a cycle, a self-parent, or a parent that has no window.
    if (remaining == before) return false;
  }
  StackInDefinitionOrder();
  for (size_t index = 0; index < controls_.size(); ++index) {
    // Dialog controls have no window and are skipped, and visible children appear without taking
    // activation.
    if (controls_[index].window != nullptr && definition_.controls[index].visible) {
      ShowWindow(controls_[index].window, SW_SHOWNA);
    }
  }
  return true;
}

void Form::SetIcons() {
  // Zero means no icon group, and the window keeps its class defaults.
  if (definition_.iconGroup == 0) return;
  HMODULE module = GetModuleHandleA(nullptr);
  // The icons are owned by the form so that they outlive the window, which is destroyed first in
  // the destructor.
  largeIcon_.Reset(LoadWindowIcon(module, definition_.iconGroup, 32));
  smallIcon_.Reset(LoadWindowIcon(module, definition_.iconGroup, 16));
  SendMessageA(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(largeIcon_.Get()));
  SendMessageA(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_.Get()));
}

bool Form::CreateControl(size_t index) {
  const ControlDefinition& definition = definition_.controls[index];
  Control& control = controls_[index];
  // A file dialog is only state and gets no window, so it cannot be a parent.
  if (definition.kind == ControlKind::kOpenFileDialog) {
    control.dialog = std::make_unique<OpenFileDialog>();
    return true;
  }
  HWND parent = window_;
  if (definition.parent != kParentIsWindow) {
    // ParentExists has already confirmed that this index is in range and that its window exists.
    parent = controls_[static_cast<size_t>(definition.parent)].window;
  }
  const DWORD style = WS_CHILD | WS_CLIPSIBLINGS | KindStyle(definition.kind) | definition.style;
  // The ID is how WM_COMMAND finds the control again.
  const auto id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstControlId + index));
  HINSTANCE instance = GetModuleHandleA(nullptr);
  HWND created = nullptr;
  switch (definition.kind) {
    case ControlKind::kLabel:
      // The state object is owned by controls_ for the form's lifetime, and its address reaches
      // the control as its creation parameter.
      control.label = std::make_unique<LabelState>(
          LabelState{.text = definition.text, .textColour = definition.textColour});
      created = CreateWindowExA(0, LabelClassName(), "", style, definition.x, definition.y,
                                definition.width, definition.height, parent, id, instance,
                                control.label.get());
      break;
    case ControlKind::kHyperlink:
      control.link = std::make_unique<HyperlinkState>();
      control.link->text = definition.text;
      control.link->target = definition.target;
      created = CreateWindowExA(0, HyperlinkClassName(), "", style, definition.x, definition.y,
                                definition.width, definition.height, parent, id, instance,
                                control.link.get());
      break;
    default:
      if (UsesWideWindows()) {
        // When program text needs wide functions, button captions are converted from the program's
        // code page.
        const std::wstring text = WideFromCodePage(definition.text, kProgramCodePage);
        created =
            CreateWindowExW(0, L"Button", text.c_str(), style, definition.x, definition.y,
                            definition.width, definition.height, parent, id, instance, nullptr);
      } else {
        created =
            CreateWindowExA(0, "Button", definition.text, style, definition.x, definition.y,
                            definition.width, definition.height, parent, id, instance, nullptr);
      }
      break;
  }
  if (created == nullptr) return false;
  control.window = created;
  SendMessageA(created, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
               FALSE);
  return true;
}

// A parent that is out of range or is the control itself never counts as existing, so such a
// control is never created.
bool Form::ParentExists(size_t index, const std::vector<bool>& created) const {
  const int32_t parent = definition_.controls[index].parent;
  if (parent == kParentIsWindow) return true;
  const auto parentIndex = static_cast<size_t>(parent);
  return parentIndex < controls_.size() && parentIndex != index && created[parentIndex] &&
         controls_[parentIndex].window != nullptr;
}

void Form::StackInDefinitionOrder() {
  // The definition's order is the stacking order from the top: each control
  // goes below the one defined before it under the same parent.
  for (size_t index = 0; index < controls_.size(); ++index) {
    HWND control = controls_[index].window;
    if (control == nullptr) continue;
    HWND above = HWND_TOP;
    // Walks backwards to the nearest earlier control that has a window under the same parent.
    for (size_t earlier = index; earlier-- > 0;) {
      HWND candidate = controls_[earlier].window;
      if (candidate != nullptr && GetParent(candidate) == GetParent(control)) {
        above = candidate;
        break;
      }
    }
    // Places the control just below `above`, or at the top when no earlier sibling exists.
    SetWindowPos(control, above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

// Only the first binding for the event runs. The result is kNone when no binding has a handler.
EventAnswer Form::Raise(std::span<const EventBinding> events, int32_t event) {
  for (const EventBinding& binding : events) {
    if (binding.event == event && binding.handler != nullptr) return binding.handler();
  }
  return EventAnswer::kNone;
}

// The control index must be within controls_. Only dialog controls have properties, and any other
// control or property number gives empty text.
std::string Form::Property(size_t control, int32_t number) const {
  const OpenFileDialog* dialog = controls_[control].dialog.get();
  if (dialog == nullptr) return {};
  if (number == kDialogFileNameProperty) return dialog->fileName;
  if (number == kDialogFilterProperty) return dialog->filter;
  return {};
}

void Form::SetProperty(size_t control, int32_t number, const std::string& value) {
  OpenFileDialog* dialog = controls_[control].dialog.get();
  if (dialog == nullptr) return;
  if (number == kDialogFileNameProperty) dialog->fileName = value;
  if (number == kDialogFilterProperty) dialog->filter = value;
}

bool Form::OpenDialog(size_t control) {
  OpenFileDialog* dialog = controls_[control].dialog.get();
  return dialog != nullptr && dialog->Open(window_);
}

// Messages sent before CreateWindowEx returns, WM_NCCREATE among them, find window_ still unset
// and fall through to the default procedure.
LRESULT CALLBACK Form::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
  }
  auto* form = reinterpret_cast<Form*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (form != nullptr && form->window_ == window) return form->Handle(message, wParam, lParam);
  return IsWindowUnicode(window) ? DefWindowProcW(window, message, wParam, lParam)
                                 : DefWindowProcA(window, message, wParam, lParam);
}

LRESULT Form::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND window = window_;
  switch (message) {
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED) {
        // An ID below 1000 wraps to a huge index and fails the range check, and the HWND check
        // rejects IDs from other windows.
        const size_t index = static_cast<size_t>(LOWORD(wParam)) - kFirstControlId;
        if (index < controls_.size() && controls_[index].window == reinterpret_cast<HWND>(lParam)) {
          Raise(definition_.controls[index].events, kButtonClickEvent);
        }
        return 0;
      }
      break;
    case WM_SETFOCUS:
      // Focus goes to the first tab-stop control in definition order.
      for (const Control& control : controls_) {
        if (control.window != nullptr && (GetWindowLongA(control.window, GWL_STYLE) & WS_TABSTOP)) {
          SetFocus(control.window);
          break;
        }
      }
      return 0;
    case WM_CLOSE:
      // Only an explicit kFalse keeps the window open, and no handler means it closes.
      if (Raise(definition_.events, kWindowCanBeClosedEvent) == EventAnswer::kFalse) return 0;
      if (IsWindow(window)) DestroyWindow(window);
      return 0;
    case WM_SETFONT:
      font_ = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_QUERYENDSESSION:
      // The same event decides whether the session may end.
      return Raise(definition_.events, kWindowCanBeClosedEvent) == EventAnswer::kFalse ? FALSE
                                                                                       : TRUE;
    case WM_DESTROY:
      // The child windows are destroyed with the parent, so their handles are cleared. Clearing
      // the user data sends any later messages to the default procedure.
      window_ = nullptr;
      for (Control& control : controls_) control.window = nullptr;
      SetWindowLongPtrA(window, GWLP_USERDATA, 0);
      // The last live form ends the message loop, unless it is a form abandoned during Build.
      if (--liveForms == 0 && !abandoned_) PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return IsWindowUnicode(window) ? DefWindowProcW(window, message, wParam, lParam)
                                 : DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace tesvarov::forms
