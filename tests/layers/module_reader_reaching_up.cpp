// A module reader source that reaches up into the sources of the system's
// platform: built as the module reader is built, it must not find the
// header.
#include "formats/modules/module_file.h"
#include "platform/source.h"

namespace tesvarov::platform::modulefile {

Result<ModuleHandle> OpenModuleOfSource(const Source& source) { return source.OpenModule(); }

}  // namespace tesvarov::platform::modulefile
