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
  std::optional<platform::Result<imaging::RgbaImage>> rendered;
  const iconengine::IconImage* chosen = nullptr;
  for (const uint32_t index : order) {
    chosen = &set.images[index];
    rendered = imaging::RenderImage(*chosen);
    if (*rendered) break;
  }
  if (!*rendered) {
    *problem = "no image of " + group +
               " can be drawn: " + imaging::DrawingFailureText(rendered->failure());
    return false;
  }
  imaging::RgbaImage& drawn = **rendered;
  const uint32_t drawnWidth = drawn.width, drawnHeight = drawn.height;
  const imaging::RgbaImage image =
      size ? imaging::ScaleToFit(drawn, static_cast<uint32_t>(*size)) : std::move(drawn);
  const platform::Status saved =
      imaging::WritePng(platform::SystemPlatform(), target.c_str(), image);
  if (!saved) {
    *problem = "cannot write " + target + BecauseOf(saved.failure());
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
