// UTF-16 text of a module's resources as UTF-8, for listings and the C API.
#pragma once

#include <string>
#include <string_view>

namespace tesvarov::iconengine {

// A surrogate without its other half becomes U+FFFD.
std::string Utf8FromUtf16(std::u16string_view text);

}  // namespace tesvarov::iconengine
