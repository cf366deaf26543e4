// The system as the command reaches it: every path and name in UTF-8.
#pragma once

#include "platform/platform.h"
#include "platform/text_encoding.h"

namespace tesvarov::cli {

constexpr platform::TextEncoding kCommandEncoding = platform::TextEncoding::kUtf8;

inline platform::Platform& CommandPlatform() { return platform::Utf8SystemPlatform(); }

}  // namespace tesvarov::cli
