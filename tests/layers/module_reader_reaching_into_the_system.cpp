// A module reader source that reaches into the system's own calls, above
// it: built as the module reader is built, it must not find the header.
#include "formats/modules/bounded_file.h"
#ifdef _WIN32
#include "platform/win32/owned_handles.h"
#else
#include "platform/posix/unique_fd.h"
#endif

namespace tesvarov::platform::modulefile {

#ifdef _WIN32
bool HoldsAFile(const win32::UniqueFile& file) { return static_cast<bool>(file); }
#else
bool HoldsAFile(const posix::UniqueFd& file) { return static_cast<bool>(file); }
#endif

}  // namespace tesvarov::platform::modulefile
