// What tesvarov-extract tells its user when an extraction wrote nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "iconengine/extraction_report.h"
#include "platform/failure.h"

namespace tesvarov::cli {

struct FailureContext {
  iconengine::ExtractionFailure failure = iconengine::ExtractionFailure::kNone;
  std::string source;
  std::string target;  // empty for the clipboard
  int32_t groupNumber = 1;
  int32_t groupsInSource = 0;
  std::optional<platform::Failure> cause;  // the failure underneath, where there is one
};

// One line, without its end.
std::string FailureMessage(const FailureContext& context);

// ": " and the words for the failure, or nothing without one.
std::string BecauseOf(const std::optional<platform::Failure>& cause);

// "1 icon group", "3 images".
std::string Counted(int64_t count, const char* singular, const char* plural);

}  // namespace tesvarov::cli
