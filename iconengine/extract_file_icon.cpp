#include "iconengine/extract_file_icon.h"

#include "iconengine/bmp_file_writer.h"
#include "iconengine/clipboard_export.h"
#include "iconengine/ico_file_reader.h"
#include "iconengine/ico_file_writer.h"
#include "iconengine/icon_group_enumeration.h"
#include "iconengine/module_icon_group_reader.h"

namespace tesvarov::iconengine {
namespace {

enum class SourceKind { kIconFile, kModule, kOther };

SourceKind SourceKindOf(const std::string& kind) {
  if (kind == "ico") return SourceKind::kIconFile;
  if (kind == "exe" || kind == "dll" || kind == "icl") return SourceKind::kModule;
  return SourceKind::kOther;
}

// Tells a source that does not open at all from one that opens but is not
// what its name says; asked only after a reader has failed.
ExtractionFailure WhyUnreadable(const char* sourcePath, ExtractionFailure ifItOpens,
                                ExtractionReport& report) {
  platform::Platform& system = platform::CurrentPlatform();
  if (system.OpenForReading(sourcePath)) return ifItOpens;
  report.systemReason = system.LastErrorText();
  return ExtractionFailure::kCannotOpenSource;
}

void WriteToTarget(IconImageSet& set, const char* targetPath, ExtractionReport& report) {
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
    report.targetWritten = WriteBmpFile(targetPath, set.images[0]) == 1;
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
    report.clipboardFilled = CopyImageToClipboard(set.images[0]) == 1;
    if (!report.clipboardFilled) {
      report.failure = ExtractionFailure::kClipboardFailed;
      report.systemReason = platform::CurrentPlatform().LastErrorText();
    }
  }
}

// The extraction proper; a null target means the clipboard. The set, the
// module and the chosen group's name are released by their owners on every
// return.
int32_t ExtractToTarget(const char* sourcePath, int32_t groupNumber, const char* targetPath,
                        ExtractionReport& report) {
  platform::Platform& system = platform::CurrentPlatform();
  const SourceKind sourceKind = SourceKindOf(system.LowerCaseKind(sourcePath));

  ExtractionState state;
  state.wantedGroup = groupNumber;
  IconImageSetPtr set;
  platform::ModuleHandle module;

  switch (sourceKind) {
    case SourceKind::kIconFile:
      set = ReadIcoFile(sourcePath);
      // An icon file is one group, whether or not it could be read.
      state.groupCount = 1;
      break;
    case SourceKind::kModule:
      module = system.OpenModuleAsData(sourcePath);
      if (module) {
        CountIconGroups(*module, groupNumber, &state);
      } else {
        report.failure = WhyUnreadable(sourcePath, ExtractionFailure::kNotAModule, report);
        return 0;
      }
      break;
    case SourceKind::kOther:
      report.failure = ExtractionFailure::kUnknownSourceKind;
      return 0;
  }

  report.groupsInSource = state.groupCount;
  if (state.groupCount == 0) {
    report.failure = ExtractionFailure::kNoIconGroups;
    return 0;
  }
  if (groupNumber > state.groupCount) {
    report.failure = ExtractionFailure::kNoSuchGroup;
    return 0;
  }

  if (sourceKind == SourceKind::kModule) {
    const platform::ResourceName* name = state.chosenGroupName ? &*state.chosenGroupName : nullptr;
    set = ReadModuleIconGroup(sourcePath, name);
    if (!set) report.failure = ExtractionFailure::kCannotReadGroup;
  } else if (!set) {
    report.failure = WhyUnreadable(sourcePath, ExtractionFailure::kNotAnIconFile, report);
  }
  if (!set) return state.groupCount;

  report.imageCount = set->imageCount;
  if (targetPath != nullptr) {
    WriteToTarget(*set, targetPath, report);
  } else {
    CopyToClipboard(*set, report);
  }
  return state.groupCount;
}

}  // namespace

int32_t ExtractFileIcon(const char* sourcePath, int32_t mode, const char* targetPath,
                        int32_t groupNumber, ExtractionReport* report) {
  ExtractionReport ignored;
  ExtractionReport& said = report != nullptr ? *report : ignored;
  said = ExtractionReport{};

  if (mode != 0) mode = 1;
  if (groupNumber < 1) groupNumber = 1;
  if (sourcePath == nullptr) sourcePath = "";
  if (targetPath == nullptr) targetPath = "";

  if (mode == 0 && targetPath[0] == '\0') {
    said.failure = ExtractionFailure::kNoTarget;
    return 0;
  }
  const int32_t result =
      ExtractToTarget(sourcePath, groupNumber, mode == 0 ? targetPath : nullptr, said);
  said.groupCount = result;
  return result;
}

}  // namespace tesvarov::iconengine
