// Writes every image of a source's first icon as drawn, unscaled, for the
// comparison with Pillow: DIR/I.png for image I (from 0), or DIR/I.refused
// holding the reason when the image is refused.
// Usage: render_icon_images SOURCE DIR
#include <cstdio>
#include <optional>
#include <string>

#include "iconengine/icon_group_listing.h"
#include "imaging/imaging.h"
#include "platform/failure_text.h"
#include "platform/source.h"

int main(int argc, char** argv) {
  using namespace tesvarov;
  // A wrong argument count exits with 2. Every other failure exits with 1.
  if (argc != 3) {
    static_cast<void>(std::fprintf(stderr, "usage: render_icon_images SOURCE DIR\n"));
    return 2;
  }
  platform::Platform& system = platform::SystemPlatform();
  // The listing is asked for at most one group, and the source's kind is judged by its content.
  const iconengine::IconGroupListing listing =
      iconengine::ListIconGroups(platform::PathSource(system, argv[1]),
                                 {.kindRule = iconengine::KindRule::kByContent, .groupLimit = 1});
  // With no groups, the listing's own failure explains why. With a first group whose set is
  // missing, that group's failure explains it. If neither failure is present, the message says the
  // source has no icon.
  if (listing.groups.empty() || !listing.groups.front().set) {
    const std::optional<platform::Failure>& failure =
        listing.groups.empty() ? listing.failure : listing.groups.front().failure;
    const std::string why = failure ? platform::FailureMessage(argv[1], *failure)
                                    : std::string(argv[1]) + " has no icon";
    static_cast<void>(std::fprintf(stderr, "%s\n", why.c_str()));
    return 1;
  }
  const iconengine::IconImageSet& set = *listing.groups.front().set;
  const std::string dir = argv[2];
  for (uint32_t i = 0; i < set.imageCount; ++i) {
    const platform::Result<imaging::RgbaImage> rendered = imaging::RenderImage(set.images[i]);
    const std::string stem = dir + "/" + std::to_string(i);
    // A refused image leaves I.refused with the reason and the loop goes on, so one bad image
    // still lets the rest be written.
    if (!rendered) {
      std::FILE* note = std::fopen((stem + ".refused").c_str(), "w");
      if (note == nullptr) return 1;
      // Text that fprintf buffered may fail only when it is flushed, so fclose's result is checked
      // as well as fprintf's.
      const bool written =
          std::fprintf(note, "%s\n", platform::FailureText(rendered.failure()).c_str()) > 0;
      if (std::fclose(note) != 0 || !written) return 1;
      continue;
    }
    const std::string png = stem + ".png";
    // A PNG that cannot be written stops the run at once with 1 and names the file.
    if (const platform::Status status = imaging::WritePng(system, png.c_str(), *rendered);
        !status) {
      static_cast<void>(std::fprintf(stderr, "%s: cannot be written: %s\n", png.c_str(),
                                     platform::FailureText(status.failure()).c_str()));
      return 1;
    }
  }
  return 0;
}
