// Which codec decodes and encodes PNG in this build, and whether it can be
// used in this process: libspng on Linux, the Windows Imaging Component on
// Windows. Everything else about PNG (choice, scaling, stored PNG handed
// out as it is, files) is the same code on both.
#pragma once

#include <string>

namespace tesvarov::imaging {

// The codec as a user installs or looks for it: "libspng (package
// libspng0)", "the Windows Imaging Component".
const char* PngCodecName();

// Why the codec cannot be used here (libspng does not load, WIC cannot be
// started); empty when it can.
std::string PngCodecProblem();

}  // namespace tesvarov::imaging
