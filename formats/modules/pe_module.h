// The resources of a PE32 or PE32+ module of any machine type, read from
// the file as data.
#pragma once

#include <cstdint>

#include "formats/modules/bounded_file.h"
#include "platform/platform.h"
#include "platform/text_encoding.h"

namespace tesvarov::platform::modulefile {

// `peOffset` is where the DOS header says the "PE\0\0" signature is.
// kBadSignature when there is none, kBadHeader for an optional header of
// neither PE32 nor PE32+, kTruncated when the headers do not fit the file.
// Text names are in `names`.
Result<ModuleHandle> OpenPeModule(BoundedFile file, uint32_t peOffset, TextEncoding names);

}  // namespace tesvarov::platform::modulefile
