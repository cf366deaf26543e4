// Sources that are not paths are read as modules by our own module reader,
// over the source's own file.
#pragma once

#include "platform/source.h"

namespace tesvarov::platform {

// Text names come out in UTF-8: these sources are the C library's and the
// thumbnailer's, whose callers take UTF-8 on every system.
Result<ModuleHandle> ReadAsModule(const Source& source);

}  // namespace tesvarov::platform
