// A window and its controls as a table in code: what the form facility
// builds, which handlers it calls for which events, and the numbers by which
// events and properties are addressed.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>

namespace tesvarov::forms {

// What a handler answers; only some events read it.
enum class EventAnswer { kNone, kTrue, kFalse };
using EventHandler = EventAnswer (*)();

struct EventBinding {
  int32_t event;
  EventHandler handler;
};

// Events of a window.
inline constexpr int32_t kWindowCreatedEvent = 0;
inline constexpr int32_t kWindowCanBeClosedEvent = 1;
// Events of a push button.
inline constexpr int32_t kButtonClickEvent = 0;

// Properties of the open-file dialog control.
inline constexpr int32_t kDialogFileNameProperty = 10;
inline constexpr int32_t kDialogFilterProperty = 11;

enum class ControlKind { kLabel, kHyperlink, kGroupBox, kPushButton, kOpenFileDialog };

// Places the window itself as a control's parent.
inline constexpr int32_t kParentIsWindow = -1;

struct ControlDefinition {
  const char* name;  // the definition's own name of the control (GBK)
  ControlKind kind;
  int32_t parent;  // index of the parent control, or kParentIsWindow
  int32_t x, y, width, height;
  const char* text;  // program text (GBK)
  COLORREF textColour = RGB(0, 0, 0);
  DWORD style = 0;  // window styles beyond those of the kind
  bool visible = true;
  const char* target = "";  // the web address of a hyperlink
  std::span<const EventBinding> events = {};
};

struct WindowDefinition {
  const char* title;  // program text (GBK)
  int32_t storedX, storedY;
  int32_t width, height;  // the outer size
  DWORD style;
  DWORD exStyle;
  WORD iconGroup;  // RT_GROUP_ICON of the program file, 0 for none
  bool escapeCloses;
  bool visible;
  std::span<const ControlDefinition> controls;
  std::span<const EventBinding> events;
};

}  // namespace tesvarov::forms
