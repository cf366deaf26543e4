// Whether the codec that decodes and encodes PNG in this build can be used
// in this process: libspng on Linux, the Windows Imaging Component on
// Windows. Everything else about PNG (choice, scaling, stored PNG handed
// out as it is, files) is the same code on both.
#pragma once

#include "platform/result.h"

namespace tesvarov::imaging {

// Success when the codec can be used here; else kNoPngLibrary with the step
// that failed as its detail (platform::PngCodecStep): libspng does not load
// or lacks a function, or WIC does not start (its HRESULT as the system
// code). platform::FailureText words it, naming the codec.
platform::Status PngCodecAvailable();

}  // namespace tesvarov::imaging
