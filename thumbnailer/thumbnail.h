// The thumbnail of a file: the first icon of an icon file or a module, its
// image chosen for the size, drawn, scaled down to fit and encoded as PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/source.h"

namespace tesvarov::thumbnailer {

struct Thumbnail {
  std::vector<uint8_t> png;  // empty when there is no thumbnail
  std::string problem;       // why not, for the user
};

// Reads the source, telling its kind by content.
Thumbnail MakeThumbnail(const platform::Source& source, uint32_t size);

}  // namespace tesvarov::thumbnailer
