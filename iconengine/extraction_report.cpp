/*
 * Maps a source's failure to what its user is told: any failure to open or read the source means
 * it could not be opened, and any other cause is named by how the source's kind was told.
 */
#include "iconengine/extraction_report.h"

namespace tesvarov::iconengine {

ExtractionFailure SourceFailure(bool toldAsIconFile, bool toldAsModule,
                                const platform::Failure& cause) {
  switch (cause.kind) {
    case platform::FailureKind::kCannotOpen:
    case platform::FailureKind::kNotFound:
    case platform::FailureKind::kAccessDenied:
    case platform::FailureKind::kInUse:
    case platform::FailureKind::kIsFolder:
    case platform::FailureKind::kReadFailed:
      return ExtractionFailure::kCannotOpenSource;
    default:
      break;
  }
  // When both flags are set, the icon-file reading wins.
  if (toldAsIconFile) return ExtractionFailure::kNotAnIconFile;
  if (toldAsModule) return ExtractionFailure::kNotAModule;
  return ExtractionFailure::kUnknownSourceKind;
}

}  // namespace tesvarov::iconengine
