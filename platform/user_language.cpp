/*
 * Finds the user's interface language: the system's on Windows; on Linux the first non-empty of
 * three locale variables, mapped to a language identifier.
 */
#include "platform/user_language.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdlib>

#include "formats/modules/user_languages.h"
#endif

namespace tesvarov::platform {

uint16_t UserInterfaceLanguage() {
#ifdef _WIN32
  return GetUserDefaultUILanguage();
#else
  constexpr uint16_t kUsEnglish = 0x0409;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // An empty variable is skipped like an unset one; the first set one decides, even when its
    // name maps to no language and US English is given.
    if (value != nullptr && value[0] != '\0') {
      return modulefile::LanguageOfLocaleName(value).value_or(kUsEnglish);
    }
  }
  return kUsEnglish;
#endif
}

}  // namespace tesvarov::platform
