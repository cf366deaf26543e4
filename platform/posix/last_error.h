// The errno of the last failure of this thread in the POSIX layer, kept for
// os::LastErrorText().
#pragma once

namespace tesvarov::platform::posix {

void RememberError(int error);

}  // namespace tesvarov::platform::posix
