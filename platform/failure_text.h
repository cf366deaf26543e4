// The words a user is given for a failure: the one place where a failure is
// worded, for every front end (the command line, the thumbnailer, the C API
// and through it Python), so that the same failure reads the same everywhere.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/failure.h"

namespace tesvarov::platform {

// The kind's words, said of a subject: "does not exist", "is cut short".
const char* FailureKindText(FailureKind kind);

// Why an image cannot be drawn: "the image's PNG data does not decode".
const char* DrawingProblemText(DrawingProblem problem);

// The system's own words for its code, in the system's language (strerror,
// FormatMessage); empty for code 0.
std::string SystemErrorText(uint32_t systemCode);

// The kind's words with what more the failure knows: why an image cannot be
// drawn, or the system's words where the kind says no more than "the system
// refused" ("cannot be written: No space left on device").
std::string FailureText(const Failure& failure);

// One sentence about a subject (a file, "group 2 of app.exe", a target):
// "app.exe has a resource directory that loops".
std::string FailureMessage(std::string_view subject, const Failure& failure);

// What a failure of this kind is said of when the caller names no subject
// (the C API): "the file", "the icon group", "the image".
const char* GenericSubject(FailureKind kind);

}  // namespace tesvarov::platform
