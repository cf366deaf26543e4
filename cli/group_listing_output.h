// A source's icon groups and their images, as lines of text or as one JSON
// document.
#pragma once

#include <string>

#include "iconengine/icon_group_listing.h"

namespace tesvarov::cli {

// One line per group: "2 ZETA: 1 image: 32x32 4bpp DIB 744 bytes".
std::string ListingAsText(const iconengine::IconGroupListing& listing);

// {"source": ..., "kind": "module" | "icon file", "groups": [{"number", "name",
// "id" (identifiers only), "readable", "images": [{"width", "height",
// "bitsPerPixel", "format": "PNG" | "DIB", "bytes"}]}]}, with its end of line.
std::string ListingAsJson(const std::string& source, const iconengine::IconGroupListing& listing);

}  // namespace tesvarov::cli
