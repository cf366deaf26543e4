// A module reader source that includes its own layer and the layers below
// it: built as the module reader is built, it finds them all.
#include <utility>

#include "formats/byte_view.h"
#include "formats/modules/module_file.h"
#include "formats/pe_layout.h"
#include "platform/platform.h"

namespace tesvarov::platform::modulefile {

bool StartsWithPeSignature(formats::ByteView bytes) {
  return bytes.Matches(0, formats::kPeSignature);
}

Result<ModuleHandle> OpenAsModule(FileHandle file) { return OpenModuleFile(std::move(file)); }

}  // namespace tesvarov::platform::modulefile
