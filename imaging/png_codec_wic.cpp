#include "imaging/png_codec.h"

#include <cstdio>

#include "imaging/wic_session.h"

namespace tesvarov::imaging {

const char* PngCodecName() { return "the Windows Imaging Component"; }

std::string PngCodecProblem() {
  const WicSession wic;
  if (SUCCEEDED(wic.result())) return "";
  char code[32];
  static_cast<void>(std::snprintf(code, sizeof code, "the system answers 0x%08lX",
                                  static_cast<unsigned long>(wic.result())));
  return code;
}

}  // namespace tesvarov::imaging
