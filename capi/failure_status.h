// How the engine's failures reach a caller of the C API: a tesvarov_status
// for each failure kind, the kind each status stands for, and the
// tesvarov_failure a call fills.
#pragma once

#include <optional>

#include "platform/failure.h"
#include "tesvarov/tesvarov.h"

namespace tesvarov::capi {

// The status of a failure the engine made.
tesvarov_status StatusOf(const platform::Failure& failure);

// The failure kind a status stands for, to word it as the engine words its
// failures; none for TESVAROV_OK and statuses this version does not know.
std::optional<platform::FailureKind> KindOfStatus(tesvarov_status status);

// Fills `out` (when given) with the failure as the engine made it: its
// status, the system's code and the finer reason. Answers the status.
tesvarov_status Report(tesvarov_failure* out, const platform::Failure& failure);

// Fills `out` (when given) with a status the API found itself, which has no
// system code or finer reason (TESVAROV_OK on success). Answers the status.
tesvarov_status Report(tesvarov_failure* out, tesvarov_status status);

}  // namespace tesvarov::capi
