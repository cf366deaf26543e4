// Why bytes do not hold the layout they begin: what a reader of formats/
// says of them, below the platform's failures, which name the same causes.
#pragma once

#include <cstdint>

namespace tesvarov::formats {

enum class LayoutProblem : uint8_t {
  kTruncated,     // the bytes end inside a structure
  kBadSignature,  // not this format at all
  kBadHeader,     // a size or count out of its range
  kTooLarge,      // beyond what the format holds
};

}  // namespace tesvarov::formats
