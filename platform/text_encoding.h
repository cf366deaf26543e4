// How a caller spells the paths and names it hands the system.
#pragma once

namespace tesvarov::platform {

// The Windows program works in the system's ANSI code page, as it always
// has; the command line carries UTF-8, so that every name Windows can show
// reaches the file system unchanged. On Linux both are the file system's
// own bytes.
enum class TextEncoding { kCodePage, kUtf8 };

}  // namespace tesvarov::platform
