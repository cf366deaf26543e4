#include "thumbnailer/thumbnail.h"

#include <optional>

#include "iconengine/icon_group_listing.h"
#include "imaging/imaging.h"

namespace tesvarov::thumbnailer {
namespace {

const char* FailureText(iconengine::ExtractionFailure failure) {
  using iconengine::ExtractionFailure;
  switch (failure) {
    case ExtractionFailure::kUnknownSourceKind:
      return "neither an icon file nor a Windows module";
    case ExtractionFailure::kCannotOpenSource:
      return "cannot be read";
    case ExtractionFailure::kNotAnIconFile:
      return "is not a readable icon file";
    case ExtractionFailure::kNotAModule:
      return "is not a readable Windows module";
    case ExtractionFailure::kNoIconGroups:
      return "has no icon";
    default:
      return "has no readable icon";
  }
}

}  // namespace

Thumbnail MakeThumbnail(const char* path, uint32_t size) {
  Thumbnail thumbnail;
  const iconengine::IconGroupListing listing = iconengine::ListIconGroups(
      path,
      iconengine::ListingOptions{.kindRule = iconengine::KindRule::kByContent, .groupLimit = 1});
  if (listing.failure != iconengine::ExtractionFailure::kNone) {
    thumbnail.problem = FailureText(listing.failure);
    return thumbnail;
  }
  if (listing.groups.empty()) {
    thumbnail.problem = "has no icon";
    return thumbnail;
  }
  const iconengine::IconImageSetPtr& set = listing.groups.front().set;
  if (!set) {
    thumbnail.problem = "has an icon that cannot be read";
    return thumbnail;
  }
  // The chosen image first; when it cannot be drawn, the next best.
  std::optional<imaging::RenderFailure> firstFailure;
  for (const uint32_t index : imaging::ImagesInPreferenceOrder(*set, size)) {
    imaging::RenderedImage rendered = imaging::RenderImage(set->images[index]);
    if (rendered.failure != imaging::RenderFailure::kNone) {
      if (!firstFailure) firstFailure = rendered.failure;
      continue;
    }
    std::optional<std::vector<uint8_t>> png =
        imaging::EncodePng(imaging::ScaleToFit(rendered.image, size));
    if (!png) {
      thumbnail.problem = "could not be encoded as PNG";
      return thumbnail;
    }
    thumbnail.png = std::move(*png);
    return thumbnail;
  }
  thumbnail.problem = std::string("has an icon with no image that can be drawn") +
                      (firstFailure ? std::string(": ") + imaging::RenderFailureText(*firstFailure)
                                    : std::string());
  return thumbnail;
}

}  // namespace tesvarov::thumbnailer
