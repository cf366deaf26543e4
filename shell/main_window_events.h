// MainWindow's own events: the skin once it is built, and the confirmation
// before it closes (also when the system asks to log off or shut down).
#pragma once

#include "forms/form_definition.h"

namespace tesvarov::shell {

forms::EventAnswer OnMainWindowCreated();
// False when the user cancels the confirmation; no answer otherwise.
forms::EventAnswer OnMainWindowCanBeClosed();

}  // namespace tesvarov::shell
