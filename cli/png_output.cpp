// PNG output through the imaging library (libspng).
#include "cli/png_output.h"

#include "imaging/imaging.h"
#include "imaging/png_library.h"
#include "platform/platform.h"

namespace tesvarov::cli {
namespace {

// Wider than any image the renderer takes: asks for the largest image.
constexpr uint32_t kLargest = imaging::kMaxImageSide + 1;

}  // namespace

std::string PngOutputProblem() {
  std::string why;
  if (imaging::Png(&why) != nullptr) return "";
  return "PNG output needs libspng (package libspng0), which cannot be loaded: " + why;
}

bool WriteGroupAsPng(const iconengine::IconImageSet& set, std::optional<int32_t> size,
                     const std::string& group, const std::string& target, std::string* written,
                     std::string* problem) {
  const uint32_t wanted = size ? static_cast<uint32_t>(*size) : kLargest;
  const std::vector<uint32_t> order = imaging::ImagesInPreferenceOrder(set, wanted);
  if (order.empty()) {
    *problem = group + " has no image to write as PNG";
    return false;
  }
  // The best image that can be drawn; the next best when it cannot.
  imaging::RenderedImage rendered;
  const iconengine::IconImage* chosen = nullptr;
  for (const uint32_t index : order) {
    chosen = &set.images[index];
    rendered = imaging::RenderImage(*chosen);
    if (rendered.failure == imaging::RenderFailure::kNone) break;
  }
  if (chosen == nullptr || rendered.failure != imaging::RenderFailure::kNone) {
    *problem =
        "no image of " + group + " can be drawn: " + imaging::RenderFailureText(rendered.failure);
    return false;
  }
  const uint32_t drawnWidth = rendered.image.width, drawnHeight = rendered.image.height;
  const imaging::RgbaImage image =
      size ? imaging::ScaleToFit(rendered.image, static_cast<uint32_t>(*size))
           : std::move(rendered.image);
  if (!imaging::WritePng(target.c_str(), image)) {
    *problem = "cannot write " + target + ": " + platform::CurrentPlatform().LastErrorText();
    return false;
  }
  *written = "its " + std::to_string(chosen->width) + "x" + std::to_string(chosen->height) + " " +
             std::to_string(chosen->bitsPerPixel) + "bpp image";
  if (image.width != drawnWidth || image.height != drawnHeight) {
    *written += " scaled to " + std::to_string(image.width) + "x" + std::to_string(image.height);
  }
  return true;
}

}  // namespace tesvarov::cli
