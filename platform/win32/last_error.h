// GetLastError() of the last failure of this thread in the Win32 layer,
// kept for os::LastErrorText().
#pragma once

namespace tesvarov::platform::win32 {

void RememberLastError();

}  // namespace tesvarov::platform::win32
