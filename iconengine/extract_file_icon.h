// The engine's one command: reads one icon of a source (.ico file or module)
// and writes it to an .ico or .bmp file or puts its first image on the
// clipboard; answers the number of icon groups that the source holds.
#pragma once

#include <cstdint>
#include <string>

namespace tesvarov::iconengine {

// Why nothing was written, for callers that tell their users.
enum class ExtractionFailure {
  kNone,
  kNoTarget,           // mode 0 with an empty target
  kUnknownSourceKind,  // neither an icon file nor a module by its name
  kCannotOpenSource,   // the file does not open
  kNotAnIconFile,      // an .ico source that cannot be read as one
  kNotAModule,         // a module source that opens as a file but not as a module
  kNoIconGroups,       // a module without icon groups
  kNoSuchGroup,        // groupNumber beyond the groups there are
  kCannotReadGroup,    // the chosen group or one of its images cannot be read
  kNoImages,           // a set without images for the BMP writer or clipboard
  kUnknownTargetKind,  // a target that is neither .ico nor .bmp
  kNotWritableAsBmp,   // a PNG-compressed or incomplete first image
  kWriteFailed,        // the target could not be written
  kClipboardFailed,    // the clipboard could not be filled
};

// What an extraction did, beside its result (which it never changes).
struct ExtractionReport {
  bool targetWritten = false;
  bool clipboardFilled = false;
  ExtractionFailure failure = ExtractionFailure::kNone;
  int32_t groupCount = 0;  // the result
  // The icon groups that the source was found to hold, also when the result
  // is 0 because groupNumber is beyond them.
  int32_t groupsInSource = 0;
  uint32_t imageCount = 0;   // images of the chosen icon, when it was read
  std::string systemReason;  // the system's words, for kWriteFailed and the like
};

// mode: 0 writes to targetPath (its kind picks .ico or .bmp), 1 (and any
// value but 0) fills the clipboard. groupNumber below 1 means 1.
int32_t ExtractFileIcon(const char* sourcePath, int32_t mode = 1, const char* targetPath = "",
                        int32_t groupNumber = 1, ExtractionReport* report = nullptr);

}  // namespace tesvarov::iconengine
