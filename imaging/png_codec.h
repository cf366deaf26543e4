// Which codec decodes and encodes PNG in this build, and whether it can be
// used in this process: libspng on Linux, the Windows Imaging Component on
// Windows. Everything else about PNG (choice, scaling, stored PNG handed
// out as it is, files) is the same code on both.
#pragma once

#include "platform/result.h"

namespace tesvarov::imaging {

// The codec as a user installs or looks for it: "libspng (package
// libspng0)", "the Windows Imaging Component".
const char* PngCodecName();

// Success when the codec can be used here; else kNoPngLibrary with the step
// that failed as its detail (platform::PngCodecStep): libspng does not load
// or lacks a function, or WIC does not start (its HRESULT as the system
// code). platform::PngCodecFailureText words it.
platform::Status PngCodecAvailable();

}  // namespace tesvarov::imaging
