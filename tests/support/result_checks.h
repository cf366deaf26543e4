// Reading results in tests as a caller must: ok() first, then the side held.
#pragma once

#include <optional>

#include "platform/result.h"

namespace tesvarov::testing {

// The failure a result holds, or none when it succeeded: for comparing a
// result's failure with the one a test expects.
template <typename Held>
std::optional<typename std::remove_cvref_t<decltype(std::declval<Held>().failure())>> FailureIn(
    const Held& result) {
  if (result.ok()) return std::nullopt;
  return result.failure();
}

}  // namespace tesvarov::testing
