// Writes every image of a source's first icon as drawn, unscaled, for the
// comparison with Pillow: DIR/I.png for image I (from 0), or DIR/I.refused
// holding the reason when the image is refused.
// Usage: render_icon_images SOURCE DIR
#include <cstdio>
#include <string>

#include "iconengine/icon_group_listing.h"
#include "imaging/imaging.h"

int main(int argc, char** argv) {
  using namespace tesvarov;
  if (argc != 3) {
    static_cast<void>(std::fprintf(stderr, "usage: render_icon_images SOURCE DIR\n"));
    return 2;
  }
  const iconengine::IconGroupListing listing = iconengine::ListIconGroups(
      argv[1], {.kindRule = iconengine::KindRule::kByContent, .groupLimit = 1});
  if (listing.groups.empty() || !listing.groups.front().set) {
    static_cast<void>(std::fprintf(stderr, "%s: no icon\n", argv[1]));
    return 1;
  }
  const iconengine::IconImageSet& set = *listing.groups.front().set;
  const std::string dir = argv[2];
  for (uint32_t i = 0; i < set.imageCount; ++i) {
    const imaging::RenderedImage rendered = imaging::RenderImage(set.images[i]);
    const std::string stem = dir + "/" + std::to_string(i);
    if (rendered.failure != imaging::RenderFailure::kNone) {
      std::FILE* note = std::fopen((stem + ".refused").c_str(), "w");
      if (note == nullptr) return 1;
      const bool written =
          std::fprintf(note, "%s\n", imaging::RenderFailureText(rendered.failure)) > 0;
      if (std::fclose(note) != 0 || !written) return 1;
    } else if (!imaging::WritePng((stem + ".png").c_str(), rendered.image)) {
      static_cast<void>(std::fprintf(stderr, "%s.png: cannot be written\n", stem.c_str()));
      return 1;
    }
  }
  return 0;
}
