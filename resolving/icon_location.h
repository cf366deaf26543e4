// An icon location as the registry's DefaultIcon values and the icon
// fields of links write it: "path,index", the path perhaps in quotes. The
// index is an optional sign and digits after the last comma; spaces around
// either part are dropped.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tesvarov::resolving {

struct IconLocation {
  std::string path;
  int32_t index = 0;
};

// None when the text does not end in a comma and an index that fits.
std::optional<IconLocation> ParseIconLocation(std::string_view text);

}  // namespace tesvarov::resolving
