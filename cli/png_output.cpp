// PNG output through the imaging library (libspng).
#include "cli/png_output.h"

#include "cli/failure_messages.h"

#include "imaging/imaging.h"
#include "imaging/png_library.h"
#include "platform/platform.h"

namespace tesvarov::cli {
namespace {

// Wider than any image the renderer takes: asks for the largest image.
constexpr uint32_t kLargest = imaging::kMaxImageSide + 1;

}  // namespace

std::string PngOutputProblem() {
  if (!imaging::PngLibraryInThisBuild()) return "PNG output is not available in this build";
  std::string why;
  if (imaging::Png(&why) != nullptr) return "";
  return "PNG output needs libspng (package libspng0), which cannot be loaded: " + why;
}

bool WriteGroupAsPng(const iconengine::IconImageSet& set, std::optional<int32_t> size,
                     const std::string& group, const std::string& target, std::string* written,
                     std::string* problem) {
  const uint32_t wanted = size ? static_cast<uint32_t>(*size) : kLargest;
  const platform::Result<imaging::BestImage> best = imaging::DrawBestImage(set, wanted);
  if (!best) {
    if (imaging::RenderFailureOf(best.failure()) == imaging::RenderFailure::kNoImage) {
      *problem = group + " has no image to write as PNG";
    } else {
      *problem =
          "no image of " + group + " can be drawn: " + imaging::DrawingFailureText(best.failure());
    }
    return false;
  }
  const platform::Status saved =
      imaging::WritePng(platform::SystemPlatform(), target.c_str(), best->image);
  if (!saved) {
    *problem = "cannot write " + target + BecauseOf(saved.failure());
    return false;
  }
  const iconengine::IconImage& chosen = set.images[best->index];
  *written = "its " + std::to_string(chosen.width) + "x" + std::to_string(chosen.height) + " " +
             std::to_string(chosen.bitsPerPixel) + "bpp image";
  if (best->scaled) {
    *written += " scaled to " + std::to_string(best->image.width) + "x" +
                std::to_string(best->image.height);
  }
  return true;
}

}  // namespace tesvarov::cli
