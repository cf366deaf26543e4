#include "thumbnailer/thumbnail.h"

#include <optional>

#include "iconengine/icon_group_listing.h"
#include "imaging/imaging.h"
#include "platform/failure_text.h"

namespace tesvarov::thumbnailer {
namespace {

const char* ListingFailureText(iconengine::ExtractionFailure failure) {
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
    default:
      return "has no readable icon";
  }
}

// "what: why", or "what" alone when there is no cause to name.
std::string WithCause(const std::string& what, const std::optional<platform::Failure>& cause) {
  return cause ? what + ": " + platform::FailureText(*cause) : what;
}

}  // namespace

Thumbnail MakeThumbnail(const platform::Source& source, uint32_t size) {
  Thumbnail thumbnail;
  const iconengine::IconGroupListing listing = iconengine::ListIconGroups(
      source,
      iconengine::ListingOptions{.kindRule = iconengine::KindRule::kByContent, .groupLimit = 1});
  // A module without icon groups has nothing more to say; one whose
  // resource directory cannot be read has.
  if (listing.failure == iconengine::ExtractionFailure::kNoIconGroups &&
      (!listing.cause || listing.cause->kind == platform::FailureKind::kNoResources)) {
    thumbnail.problem = "has no icon";
    return thumbnail;
  }
  if (listing.failure != iconengine::ExtractionFailure::kNone) {
    thumbnail.problem = WithCause(ListingFailureText(listing.failure), listing.cause);
    return thumbnail;
  }
  if (listing.groups.empty()) {
    thumbnail.problem = "has no icon";
    return thumbnail;
  }
  const iconengine::ListedGroup& group = listing.groups.front();
  if (!group.set) {
    thumbnail.problem = WithCause("has an icon that cannot be read", group.cause);
    return thumbnail;
  }
  // The chosen image first; when it cannot be drawn, the next best.
  platform::Result<std::vector<uint8_t>> png = imaging::BestImagePng(*group.set, size);
  if (!png && png.failure().kind == platform::FailureKind::kCannotEncode) {
    thumbnail.problem = "could not be encoded as PNG: " + platform::FailureText(png.failure());
    return thumbnail;
  }
  if (!png) {
    thumbnail.problem = "has an icon with no image that can be drawn";
    if (imaging::RenderFailureOf(png.failure()) != imaging::RenderFailure::kNoImage) {
      thumbnail.problem += ": " + imaging::DrawingFailureText(png.failure());
    }
    return thumbnail;
  }
  thumbnail.png = std::move(*png);
  return thumbnail;
}

}  // namespace tesvarov::thumbnailer
