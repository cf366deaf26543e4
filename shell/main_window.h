// MainWindow: its definition, its controls by their place in it, and the
// window once built.
#pragma once

#include <cstddef>
#include <memory>

#include "forms/form.h"

namespace tesvarov::shell {

// The controls, in the definition's order (the stacking and tab order).
enum MainWindowControl : size_t {
  kMoreLink,
  kHintLabel,
  kNoticeLabel,
  kHintGroup,
  kContactLabel,
  kOpenDialog,
  kPickButton,
};

inline constexpr char kAuthorPageAddress[] = "https://example.com/";
inline constexpr char kContactNumber[] = "10000";
// The RT_GROUP_ICON of the window's own icon of ten images.
inline constexpr WORD kMainWindowIconGroup = 101;

const forms::WindowDefinition& MainWindowDefinition();

// Builds MainWindow and makes it the window the handlers work on.
std::unique_ptr<forms::Form> BuildMainWindow();
// The window built last, or null.
forms::Form* MainWindow();

}  // namespace tesvarov::shell
