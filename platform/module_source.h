// Sources that are not paths are read as modules by our own module reader,
// over the source's own file.
#pragma once

#include "platform/source.h"

namespace tesvarov::platform {

Result<ModuleHandle> ReadAsModule(const Source& source);

}  // namespace tesvarov::platform
