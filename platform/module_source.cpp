/*
 * Opens the source's file for shared reading and passes it to the module reader, with text names
 * in UTF-8.
 */
#include "platform/module_source.h"

#include <utility>

#include "formats/modules/module_file.h"

namespace tesvarov::platform {

Result<ModuleHandle> ReadAsModule(const Source& source) {
  Result<FileHandle> file = source.OpenFile(Sharing::kShared);
  // A file that cannot be opened ends here with the source's own failure.
  if (!file) return file.failure();
  return modulefile::OpenModuleFile(std::move(*file), TextEncoding::kUtf8);
}

}  // namespace tesvarov::platform
