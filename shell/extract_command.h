// The extract command behind pickButton: pick a file, write its first icon
// as an .ico file named after it into the program's directory, and say
// where it went.
#pragma once

#include "forms/form_definition.h"

namespace tesvarov::shell {

forms::EventAnswer OnPickButtonClick();

}  // namespace tesvarov::shell
