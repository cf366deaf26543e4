// The words a user is given for a failure.
#pragma once

#include <string>

#include "platform/failure.h"

namespace tesvarov::platform {

// The system's own words for its code, in the system's language (strerror,
// FormatMessage); empty for code 0.
std::string SystemErrorText(uint32_t systemCode);

// What to tell a user: the kind's own words where the kind is precise (a
// folder, a file in use, a file cut short), else the system's words for its
// code, else the kind's words.
std::string FailureText(const Failure& failure);

// Why the PNG codec cannot be used, for a kNoPngLibrary failure: the step
// that failed (PngCodecStep, its detail), with the system's answer where it
// gave one: "the library is missing or does not load", "it does not start
// (the system answers 0x80040154)".
std::string PngCodecFailureText(const Failure& failure);

}  // namespace tesvarov::platform
