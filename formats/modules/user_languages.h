// The languages the Windows loader prefers when a resource is looked up
// without one (FindResourceA): neutral, the thread's language, the user's
// language and its language with the neutral sublanguage, the system's
// likewise, US English. When none of them is stored, the first language
// stored wins.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tesvarov::platform::modulefile {

// The preferred languages, in order, without repeats. On Windows they come
// from the thread's, the user's and the system's locale; on Linux from the
// locale settings of the environment (LC_ALL, else LC_CTYPE and
// LC_MESSAGES, each else LANG), as Wine takes them; the C locale counts as
// US English.
std::vector<uint16_t> PreferredResourceLanguages();

// The Windows language identifier of a POSIX locale name such as
// "zh_CN.UTF-8" or "de_AT@euro"; none for "C", "POSIX" or an unknown
// language. A known language of an unlisted country gets its default
// sublanguage.
std::optional<uint16_t> LanguageOfLocaleName(std::string_view name);

}  // namespace tesvarov::platform::modulefile
