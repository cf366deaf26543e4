// PNG output through the imaging library (libspng on Linux, WIC on Windows).
#include "cli/png_output.h"

#include "cli/command_platform.h"
#include "cli/failure_messages.h"

#include "imaging/imaging.h"
#include "imaging/png_codec.h"
#include "platform/failure_text.h"

namespace tesvarov::cli {
namespace {

// Wider than any image the renderer takes: asks for the largest image.
constexpr uint32_t kLargest = imaging::kMaxImageSide + 1;

}  // namespace

std::string PngOutputProblem() {
  const platform::Status available = imaging::PngCodecAvailable();
  if (available) return "";
  return std::string("PNG output needs ") + imaging::PngCodecName() +
         ", which cannot be loaded: " + platform::PngCodecFailureText(available.failure());
}

bool WriteGroupAsPng(const iconengine::IconImageSet& set, std::optional<int32_t> size,
                     const std::string& group, const std::string& target, std::string* written,
                     std::string* problem, std::optional<platform::Failure>* writeFailure) {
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
  const platform::Status saved = imaging::WritePng(CommandPlatform(), target.c_str(), best->image);
  if (!saved) {
    if (writeFailure != nullptr) *writeFailure = saved.failure();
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
