/*
 * Opens a path source through its platform: a file with the sharing the call asks for, or a module
 * as data.
 */
#include "platform/source.h"

namespace tesvarov::platform {

Result<FileHandle> PathSource::OpenFile(Sharing sharing) const {
  // Any sharing but kShared opens the file for exclusive reading.
  return sharing == Sharing::kShared ? system_.OpenForSharedReading(path_.c_str())
                                     : system_.OpenForReading(path_.c_str());
}

Result<ModuleHandle> PathSource::OpenModule() const {
  return system_.OpenModuleAsData(path_.c_str());
}

}  // namespace tesvarov::platform
