// The language the user reads the system in, as a Windows language
// identifier: the one Windows' shell picks a module's version texts for.
#pragma once

#include <cstdint>

namespace tesvarov::platform {

// GetUserDefaultUILanguage() on Windows; on Linux the language of the
// messages' locale (LC_ALL, else LC_MESSAGES, else LANG), as Wine takes it,
// US English (0x0409) for the C locale or a language not known here.
uint16_t UserInterfaceLanguage();

}  // namespace tesvarov::platform
