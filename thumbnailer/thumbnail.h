// The thumbnail of a file: the first icon of an icon file or a module, its
// image chosen for the size, drawn, scaled down to fit and encoded as PNG.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/result.h"
#include "platform/source.h"

namespace tesvarov::thumbnailer {

// The PNG bytes, or why there is no thumbnail. Reads the source, telling its
// kind by content. `index` picks the group as a shortcut's icon index does:
// from 0 its place, below 0 its identifier (-index); 0, the first, for a
// file itself.
platform::Result<std::vector<uint8_t>> MakeThumbnail(const platform::Source& source, uint32_t size,
                                                     int32_t index = 0);

}  // namespace tesvarov::thumbnailer
