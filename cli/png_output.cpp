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

// Passes the imaging library's own check through unchanged, failure included.
platform::Status PngOutputAvailable() { return imaging::PngCodecAvailable(); }

platform::Result<std::string, CommandFailure> WriteGroupAsPng(const iconengine::IconImageSet& set,
                                                              std::optional<int32_t> size,
                                                              const std::string& group,
                                                              const std::string& target) {
  // With no size given, asking for a side wider than the renderer takes makes the largest image
  // the best fit.
  const uint32_t wanted = size ? static_cast<uint32_t>(*size) : kLargest;
  const platform::Result<imaging::BestImage> best = imaging::DrawBestImage(set, wanted);
  // Nothing has been written yet, so a drawing failure is reported against the group, not the
  // target.
  if (!best) return CommandFailure{group, best.failure(), ""};
  const platform::Status saved = imaging::WritePng(CommandPlatform(), target.c_str(), best->image);
  if (!saved) return CommandFailure{target, saved.failure(), ""};
  // best->index points into the set's images, so the message describes the source image as stored,
  // not as drawn.
  const iconengine::IconImage& chosen = set.images[best->index];
  std::string written = "its " + std::to_string(chosen.width) + "x" +
                        std::to_string(chosen.height) + " " + std::to_string(chosen.bitsPerPixel) +
                        "bpp image";
  // Only a scaled result adds the drawn size; an image drawn at its own size is described once.
  if (best->scaled) {
    written += " scaled to " + std::to_string(best->image.width) + "x" +
               std::to_string(best->image.height);
  }
  return written;
}

}  // namespace tesvarov::cli
