// What an extraction did, beside the group count it answers: for callers
// that tell their users why nothing was written.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/failure.h"

namespace tesvarov::iconengine {

enum class ExtractionFailure {
  kNone,
  kNoTarget,           // a file destination with an empty target
  kUnknownSourceKind,  // neither an icon file nor a module
  kCannotOpenSource,   // the file does not open
  kNotAnIconFile,      // an .ico source that cannot be read as one
  kNotAModule,         // a module source that opens as a file but not as a module
  kNoIconGroups,       // a module without icon groups
  kNoSuchGroup,        // the group number beyond the groups there are
  kCannotReadGroup,    // the chosen group or one of its images cannot be read
  kNoImages,           // a set without images for the BMP writer or clipboard
  kUnknownTargetKind,  // a target that is neither .ico nor .bmp
  kNotWritableAsBmp,   // a PNG-compressed or incomplete first image
  kWriteFailed,        // the target could not be written
  kClipboardFailed,    // the clipboard could not be filled
};

// The one place where a failure to open a source as its kind becomes the
// program's report: the system refusing the file (missing, in use, a
// folder, a failed read) is kCannotOpenSource whatever the kind; what the
// bytes say is the kind's own failure.
ExtractionFailure SourceFailure(bool toldAsIconFile, bool toldAsModule,
                                const platform::Failure& cause);

struct ExtractionReport {
  bool targetWritten = false;
  bool clipboardFilled = false;
  ExtractionFailure failure = ExtractionFailure::kNone;
  int32_t groupCount = 0;  // the result
  // The icon groups that the source was found to hold, also when the result
  // is 0 because the group number is beyond them.
  int32_t groupsInSource = 0;
  uint32_t imageCount = 0;  // images of the chosen icon, when it was read
  // The failure underneath, as the read or write that failed made it: the
  // system's code for kCannotOpenSource and kWriteFailed, what the bytes
  // said for kNotAnIconFile and kNotAModule.
  std::optional<platform::Failure> cause;
};

}  // namespace tesvarov::iconengine
