// PNG output where the imaging library is not built (the Windows builds).
#include "cli/png_output.h"

namespace tesvarov::cli {

std::string PngOutputProblem() { return "PNG output is not available in this build"; }

bool WriteGroupAsPng(const iconengine::IconImageSet&, std::optional<int32_t>, const std::string&,
                     const std::string&, std::string*, std::string* problem) {
  *problem = "PNG output is not available in this build";
  return false;
}

}  // namespace tesvarov::cli
