#include "iconengine/extraction.h"

#include "iconengine/bmp_file_writer.h"
#include "iconengine/clipboard_export.h"
#include "iconengine/ico_file_writer.h"
#include "iconengine/icon_group_enumeration.h"
#include "iconengine/module_icon_group_reader.h"

namespace tesvarov::iconengine {
namespace {

void WriteToTarget(const IconImageSet& set, const char* targetPath, ExtractionReport& report) {
  const std::string targetKind = platform::CurrentPlatform().LowerCaseKind(targetPath);
  if (targetKind == "ico") {
    report.targetWritten = WriteIcoFile(set, targetPath);
  } else if (targetKind == "bmp") {
    // A set without images has no first image to write.
    if (set.imageCount == 0) {
      report.failure = ExtractionFailure::kNoImages;
      return;
    }
    if (!IsWritableAsBitmap(set.images[0])) {
      report.failure = ExtractionFailure::kNotWritableAsBmp;
      return;
    }
    report.targetWritten = WriteBmpFile(targetPath, set.images[0]);
  } else {
    report.failure = ExtractionFailure::kUnknownTargetKind;
    return;
  }
  if (!report.targetWritten) {
    report.failure = ExtractionFailure::kWriteFailed;
    report.systemReason = platform::CurrentPlatform().LastErrorText();
  }
}

void CopyToClipboard(const IconImageSet& set, ExtractionReport& report) {
  if (set.imageCount == 0) {
    report.failure = ExtractionFailure::kNoImages;
  } else if (!IsWritableAsBitmap(set.images[0])) {
    report.failure = ExtractionFailure::kNotWritableAsBmp;
  } else {
    report.clipboardFilled = CopyImageToClipboard(set.images[0]);
    if (!report.clipboardFilled) {
      report.failure = ExtractionFailure::kClipboardFailed;
      report.systemReason = platform::CurrentPlatform().LastErrorText();
    }
  }
}

// The extraction proper. The set, the module and the chosen group's name
// are released by their owners on every return.
int32_t ExtractFromSource(const ExtractionRequest& request, ExtractionReport& report) {
  IconSource source = OpenIconSource(request.sourcePath, request.kindRule);
  ExtractionState state;
  state.wantedGroup = request.groupNumber;
  switch (source.kind) {
    case SourceKind::kIconFile:
      // An icon file is one group, whether or not it could be read.
      state.groupCount = 1;
      break;
    case SourceKind::kModule:
      if (!source.module) break;
      CountIconGroups(*source.module, request.groupNumber, &state);
      break;
    case SourceKind::kOther:
      break;
  }
  if (source.kind == SourceKind::kOther || (source.kind == SourceKind::kModule && !source.module)) {
    report.failure = source.failure;
    report.systemReason = source.systemReason;
    return 0;
  }

  report.groupsInSource = state.groupCount;
  if (state.groupCount == 0) {
    report.failure = ExtractionFailure::kNoIconGroups;
    return 0;
  }
  if (request.groupNumber > state.groupCount) {
    report.failure = ExtractionFailure::kNoSuchGroup;
    return 0;
  }

  IconImageSetPtr set;
  if (source.kind == SourceKind::kModule) {
    if (state.chosenGroupName) {
      set = ReadModuleIconGroup(*source.module, request.sourcePath, *state.chosenGroupName);
    }
    if (!set) report.failure = ExtractionFailure::kCannotReadGroup;
  } else {
    set = std::move(source.iconFile);
    if (!set) {
      report.failure = source.failure;
      report.systemReason = source.systemReason;
    }
  }
  if (!set) return state.groupCount;

  report.imageCount = set->imageCount;
  if (request.destination == Destination::kTargetFile) {
    WriteToTarget(*set, request.targetPath, report);
  } else {
    CopyToClipboard(*set, report);
  }
  return state.groupCount;
}

}  // namespace

int32_t Extract(const ExtractionRequest& request, ExtractionReport* report) {
  ExtractionReport ignored;
  ExtractionReport& said = report != nullptr ? *report : ignored;
  said = ExtractionReport{};

  ExtractionRequest resolved = request;
  if (resolved.groupNumber < 1) resolved.groupNumber = 1;
  if (resolved.sourcePath == nullptr) resolved.sourcePath = "";
  if (resolved.targetPath == nullptr) resolved.targetPath = "";

  if (resolved.destination == Destination::kTargetFile && resolved.targetPath[0] == '\0') {
    said.failure = ExtractionFailure::kNoTarget;
    return 0;
  }
  said.groupCount = ExtractFromSource(resolved, said);
  return said.groupCount;
}

}  // namespace tesvarov::iconengine
