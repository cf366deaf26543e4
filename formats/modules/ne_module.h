// The resources of a 16-bit NE module (old .exe files, .icl icon
// libraries), read from the file as data.
#pragma once

#include <cstdint>

#include "formats/modules/bounded_file.h"
#include "platform/platform.h"

namespace tesvarov::platform::modulefile {

// `neOffset` is where the DOS header says the "NE" header is. kTruncated
// when the header or its resource table does not fit the file.
Result<ModuleHandle> OpenNeModule(BoundedFile file, uint32_t neOffset);

}  // namespace tesvarov::platform::modulefile
