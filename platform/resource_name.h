// The name of a resource: an integer identifier (below 65536) or a text.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace tesvarov::platform {

struct ResourceName {
  bool isInteger = true;
  uint16_t id = 0;
  // ANSI on Windows, UTF-8 on Linux; used when isInteger is false.
  std::string text;

  static ResourceName FromId(uint16_t value) { return ResourceName{true, value, {}}; }
  static ResourceName FromText(std::string value) {
    return ResourceName{false, 0, std::move(value)};
  }
  bool operator==(const ResourceName&) const = default;
};

}  // namespace tesvarov::platform
