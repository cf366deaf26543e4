// A source's icon groups and their images, as lines of text or as one JSON
// document.
#pragma once

#include <string>

#include "iconengine/icon_group_listing.h"
#include "resolving/resolution.h"

namespace tesvarov::cli {

// One line per group: "2 ZETA: 1 image: 32x32 4bpp DIB 744 bytes".
std::string ListingAsText(const iconengine::IconGroupListing& listing);

// {"source": ..., "kind": "module" | "icon file", "version": null | {"name",
// "fileDescription", "productName", "companyName", "fileVersion",
// "productVersion", "table", "fixedFileVersion", "fixedProductVersion"},
// "mainIconDhash", "groups": [{"number", "name", "id" (identifiers only),
// "readable", "sha256" (of the group's .ico file), "images": [{"width",
// "height", "bitsPerPixel", "format": "PNG" | "DIB", "bytes", "sha256"}]}]},
// with its end of line. A version read only when the listing asked for it.
// A source read through a shortcut or a location adds, before "groups",
// "resolved": {"kind", "file", "prefix", "windowsPath", "index", and
// "group": {"number"} or {"id"}}.
std::string ListingAsJson(const std::string& source, const iconengine::IconGroupListing& listing,
                          const resolving::Resolution* resolution = nullptr);

}  // namespace tesvarov::cli
