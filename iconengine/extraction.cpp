/*
 * Runs one extraction: Extract settles the request and checks the target, then ExtractFromSource
 * opens the source, counts its icon groups, reads the chosen one and passes it to WriteToTarget or
 * CopyToClipboard. Every step records its failure in the one shared report through Fail, naming
 * the part at fault, while the answer stays the group count. It answers 0 when a module cannot be
 * opened or counted, the source is of neither kind, the group number is beyond the count, or a
 * file target has no path. An icon file counts as one group even when it cannot be read.
 */
#include "iconengine/extraction.h"

#include "iconengine/bmp_file_writer.h"
#include "iconengine/clipboard_export.h"
#include "iconengine/ico_file_writer.h"
#include "iconengine/icon_group_enumeration.h"
#include "iconengine/module_icon_group_reader.h"

namespace tesvarov::iconengine {
namespace {

// Each call replaces the failure and part that an earlier call recorded, so the report holds the
// last one.
void Fail(ExtractionReport& report, FailedPart part, const platform::Failure& failure) {
  report.failure = failure;
  report.failedPart = part;
}

void WriteToTarget(platform::Platform& output, const IconImageSet& set, const char* targetPath,
                   ExtractionReport& report) {
  // Only the kinds "ico" and "bmp" are written; any other target kind fails as kUnknownTargetKind
  // without a write being tried.
  const std::string targetKind = output.LowerCaseKind(targetPath);
  platform::Status written;
  if (targetKind == "ico") {
    written = WriteIcoFile(output, set, targetPath);
  } else if (targetKind == "bmp") {
    // A set without images has no first image to write.
    if (set.imageCount == 0)
      return Fail(report, FailedPart::kGroup,
                  platform::FailureOf(platform::FailureKind::kNoImages));
    // A .bmp target holds one image, so only the first image of the set is written, however many
    // the set holds.
    written = WriteBmpFile(output, targetPath, set.images[0]);
  } else {
    return Fail(report, FailedPart::kTarget,
                platform::FailureOf(platform::FailureKind::kUnknownTargetKind));
  }
  // Set before the failure check, so the flag is already false whenever Fail below runs.
  report.targetWritten = written.ok();
  if (!written) {
    // The image, not the file, is at fault when a BMP cannot hold it.
    const bool groupAtFault = written.failure().kind == platform::FailureKind::kNotWritableAsBmp;
    Fail(report, groupAtFault ? FailedPart::kGroup : FailedPart::kTarget, written.failure());
  }
}

void CopyToClipboard(platform::Clipboard& clipboard, const IconImageSet& set,
                     ExtractionReport& report) {
  if (set.imageCount == 0)
    return Fail(report, FailedPart::kGroup, platform::FailureOf(platform::FailureKind::kNoImages));
  // Only the first image goes to the clipboard, as with a .bmp target.
  const platform::Status copied = CopyImageToClipboard(clipboard, set.images[0]);
  report.clipboardFilled = copied.ok();
  if (!copied) {
    const bool groupAtFault = copied.failure().kind == platform::FailureKind::kNotWritableAsBmp;
    Fail(report, groupAtFault ? FailedPart::kGroup : FailedPart::kClipboard, copied.failure());
  }
}

// The extraction proper. The set, the module and the chosen group's name
// are released by their owners on every return.
int32_t ExtractFromSource(const platform::Source& input, platform::Platform& output,
                          const ExtractionRequest& request, ExtractionReport& report) {
  // The kind rule decides whether the source is treated as an icon file, a module or neither; only
  // a module's groups are counted by enumeration.
  IconSource source = OpenIconSource(input, request.kindRule);
  ExtractionState state;
  state.wantedGroup = request.groupNumber;
  switch (source.kind) {
    case SourceKind::kIconFile:
      // An icon file is one group, whether or not it could be read.
      state.groupCount = 1;
      break;
    case SourceKind::kModule:
      // A module that could not be opened falls through to the check below, which records the open
      // failure.
      if (!source.module) break;
      if (const platform::Status counted =
              CountIconGroups(*source.module, request.groupNumber, &state);
          !counted) {
        // No icon groups, or a directory that cannot be read: either way
        // the module holds none as far as the count goes.
        Fail(report, FailedPart::kSource, counted.failure());
        // Returned before groupsInSource is set, so the report keeps 0 for it.
        return 0;
      }
      break;
    case SourceKind::kOther:
      break;
  }
  if (source.kind == SourceKind::kOther || (source.kind == SourceKind::kModule && !source.module)) {
    if (source.failure) Fail(report, FailedPart::kSource, *source.failure);
    return 0;
  }

  report.groupsInSource = state.groupCount;
  // Example: a module with 5 groups asked for group 7 answers 0 with kNoSuchGroup while
  // groupsInSource stays 5; an icon file asked for group 2 answers 0 the same way, with 1.
  if (request.groupNumber > state.groupCount) {
    Fail(report, FailedPart::kSource, platform::FailureOf(platform::FailureKind::kNoSuchGroup));
    return 0;
  }

  IconImageSetPtr set;
  if (source.kind == SourceKind::kModule) {
    platform::Result<IconImageSetPtr> read =
        state.chosenGroupName
            ? ReadModuleIconGroup(*source.module, input.name().c_str(), *state.chosenGroupName)
            : platform::Result<IconImageSetPtr>(
                  platform::FailureOf(platform::FailureKind::kNoSuchGroup));
    if (read) {
      set = std::move(*read);
    } else {
      Fail(report, FailedPart::kGroup, read.failure());
    }
  } else {
    // The icon file was read whole when it was opened; a null set with a failure means that read
    // failed.
    set = std::move(source.iconFile);
    if (!set && source.failure) Fail(report, FailedPart::kSource, *source.failure);
  }
  // A group that cannot be read still answers the count, so a caller can tell a bad group from a
  // source without icons.
  if (!set) return state.groupCount;

  report.imageCount = set->imageCount;
  if (request.destination == Destination::kTargetFile) {
    WriteToTarget(output, *set, request.targetPath, report);
  } else {
    CopyToClipboard(output.clipboard(), *set, report);
  }
  return state.groupCount;
}

}  // namespace

int32_t Extract(const platform::Source& source, platform::Platform& output,
                const ExtractionRequest& request, ExtractionReport* report) {
  // A null report is replaced by a local one, so the code below never checks for null; either
  // report is reset on every call.
  ExtractionReport ignored;
  ExtractionReport& said = report != nullptr ? *report : ignored;
  said = ExtractionReport{};

  ExtractionRequest resolved = request;
  // Example: a group number of 0 or -4 asks for the first group.
  if (resolved.groupNumber < 1) resolved.groupNumber = 1;
  if (resolved.targetPath == nullptr) resolved.targetPath = "";

  // A file destination without a path fails before the source is opened, and the call answers 0.
  if (resolved.destination == Destination::kTargetFile && resolved.targetPath[0] == '\0') {
    said.failure = platform::FailureOf(platform::FailureKind::kInvalidArgument);
    said.failedPart = FailedPart::kTarget;
    return 0;
  }
  said.groupCount = ExtractFromSource(source, output, resolved, said);
  return said.groupCount;
}

}  // namespace tesvarov::iconengine
