// What an extraction did, beside the group count it answers: for callers
// that tell their users why nothing was written.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/failure.h"

namespace tesvarov::iconengine {

// What a failure of an extraction is about, so that a caller can name it:
// the source, the chosen group, the target file or the clipboard.
enum class FailedPart { kNone, kSource, kGroup, kTarget, kClipboard };

struct ExtractionReport {
  // The program tells its user one of two things, by this alone: the file
  // was saved, or it was not.
  bool targetWritten = false;
  bool clipboardFilled = false;
  int32_t groupCount = 0;  // the result
  // The icon groups that the source was found to hold, also when the result
  // is 0 because the group number is beyond them.
  int32_t groupsInSource = 0;
  uint32_t imageCount = 0;  // images of the chosen icon, when it was read
  // Why nothing or not all was done, as the read, write or check that failed
  // made it, and what it is about.
  std::optional<platform::Failure> failure;
  FailedPart failedPart = FailedPart::kNone;
};

}  // namespace tesvarov::iconengine
