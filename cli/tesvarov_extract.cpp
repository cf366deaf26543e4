// tesvarov-extract: the extraction engine from the command line.
#include <string>
#include <vector>

#include "cli/batch_run.h"
#include "cli/chosen_group.h"
#include "cli/command_line.h"
#include "cli/command_platform.h"
#include "cli/console_text.h"
#include "cli/failure_messages.h"
#include "cli/group_listing_output.h"
#include "cli/interruption.h"
#include "cli/menu_output.h"
#include "cli/png_output.h"
#include "cli/program_arguments.h"
#include "iconengine/bmp_file_writer.h"
#include "iconengine/clipboard_export.h"
#include "iconengine/ico_file_writer.h"
#include "iconengine/icon_group_listing.h"
#include "platform/source.h"

#ifndef TESVAROV_VERSION
// The version text used when the build defines none.
#define TESVAROV_VERSION "unknown"
#endif

namespace tesvarov::cli {
namespace {

// The exit codes: 0 done, 1 failed, 2 wrong usage; 2 is also used for a bare start from a console
// of its own.
constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kWrongUsage = 2;

void Complain(const std::string& message) { WriteError("tesvarov-extract: " + message + "\n"); }

// The problem comes first, then the whole usage text, both on stderr.
int WrongUsage(const std::string& problem) {
  Complain(problem);
  WriteError(kUsage);
  return kWrongUsage;
}

int Failed(const std::string& message) {
  Complain(message);
  return kFailed;
}

// Turns a CommandFailure into its message, then reports it with the same prefix and exit code.
int Failed(const CommandFailure& failure) { return Failed(MessageOf(failure)); }

// The first image of the set as a bitmap, or why it cannot be one.
platform::Status CheckFirstImageForBitmap(const iconengine::IconImageSet& set) {
  // This is checked before images[0] is touched, so an empty group never reaches
  // IsWritableAsBitmap.
  if (set.imageCount == 0) return platform::FailureOf(platform::FailureKind::kNoImages);
  if (!iconengine::IsWritableAsBitmap(set.images[0])) {
    return platform::FailureOf(platform::FailureKind::kNotWritableAsBmp);
  }
  return platform::Status::Ok();
}

int ExtractToFile(const CommandLine& command, const std::string& kind) {
  const std::string& source = command.sources.front();
  const std::string& target = command.target;
  // PNG support is checked before the source is read, so without the codec the command fails
  // without reading anything and suggests the other two kinds.
  if (kind == "png") {
    if (const platform::Status codec = PngOutputAvailable(); !codec) {
      return Failed(CommandFailure{"PNG output", codec.failure(), "write .ico or .bmp"});
    }
  }
  const platform::Result<ChosenGroup, CommandFailure> chosen =
      ReadChosenGroup(source, command.group, command.prefix);
  if (!chosen) return Failed(chosen.failure());
  const iconengine::IconImageSet& set = *chosen->set;
  const std::string group = GroupSubject(chosen->group, source);
  const std::string images = Counted(set.imageCount, "image", "images");
  // Interruptions wait until the target is whole or not there at all.
  const InterruptionGuard interruptions;
  // The guard is made after the group was read and lives until this function returns, so a stop
  // that comes during the write takes effect only after the success line or the failure message.
  if (kind == "ico") {
    const platform::Status written =
        iconengine::WriteIcoFile(CommandPlatform(), set, target.c_str());
    if (!written) return Failed(CommandFailure{target, written.failure(), ""});
    WriteOut("wrote " + target + ": " + chosen->label + ", " + images + "\n");
  } else if (kind == "bmp") {
    // A .bmp holds one image, so only the group's first image is checked and written.
    if (const platform::Status fit = CheckFirstImageForBitmap(set); !fit) {
      return Failed(CommandFailure{group, fit.failure(), ""});
    }
    const platform::Status written =
        iconengine::WriteBmpFile(CommandPlatform(), target.c_str(), set.images[0]);
    if (!written) return Failed(CommandFailure{target, written.failure(), ""});
    WriteOut("wrote " + target + ": the first image of " + chosen->label + ", " + images + "\n");
  } else {
    const platform::Result<std::string, CommandFailure> written =
        WriteGroupAsPng(set, command.size, group, target);
    if (!written) return Failed(written.failure());
    WriteOut("wrote " + target + ": " + chosen->label + ", " + *written + "\n");
  }
  return kDone;
}

int CopyToClipboard(const CommandLine& command) {
  const std::string& source = command.sources.front();
  const platform::Result<ChosenGroup, CommandFailure> chosen =
      ReadChosenGroup(source, command.group, command.prefix);
  if (!chosen) return Failed(chosen.failure());
  // The clipboard gets the first image too, with the same check as for a .bmp.
  if (const platform::Status fit = CheckFirstImageForBitmap(*chosen->set); !fit) {
    return Failed(CommandFailure{GroupSubject(chosen->group, source), fit.failure(), ""});
  }
  const platform::Status copied =
      iconengine::CopyImageToClipboard(CommandPlatform().clipboard(), chosen->set->images[0]);
  if (!copied) return Failed(CommandFailure{"the clipboard", copied.failure(), ""});
  WriteOut("copied the first image of " + chosen->label + " to the clipboard, " +
           Counted(chosen->set->imageCount, "image", "images") + " in the group\n");
  return kDone;
}

int List(const CommandLine& command) {
  const std::string& source = command.sources.front();
  iconengine::ListingOptions options;
  options.kindRule = iconengine::KindRule::kByContent;
  platform::Result<resolving::ResolvedSource, CommandFailure> resolved =
      ResolveSource(source, command.prefix);
  if (!resolved) return Failed(resolved.failure());
  // The version resource is read only for JSON output.
  options.readVersion = command.json;
  const platform::Source& input = *resolved->source;
  const iconengine::IconGroupListing listing = iconengine::ListIconGroups(input, options);
  // A listing failure is reported against the name of the resolved input, not against the
  // argument.
  if (listing.failure) return Failed(CommandFailure{input.name(), *listing.failure, ""});
  const resolving::Resolution& resolution = resolved->resolution;
  // A file read as it is needs no word on what it resolved to.
  const bool shown = resolution.kind != resolving::ResolvedKind::kModule &&
                     resolution.kind != resolving::ResolvedKind::kIconFile;
  // Only JSON carries the resolution, and only for kinds other than a plain module or icon file.
  const std::string text = command.json
                               ? ListingAsJson(source, listing, shown ? &resolution : nullptr)
                               : ListingAsText(listing);
  WriteOut(text);
  return kDone;
}

int WriteTheme(const CommandLine& command) {
  // A theme is written as PNG files, so without the codec nothing is tried.
  if (const platform::Status codec = PngOutputAvailable(); !codec) {
    return Failed(CommandFailure{"PNG output", codec.failure(), ""});
  }
  const std::string& source = command.sources.front();
  // Without a given name, the icon name is derived from the source path.
  const std::string iconName = command.iconName ? *command.iconName : IconNameOfSource(source);
  // Interruptions wait until each file is whole or not there at all.
  const InterruptionGuard interruptions;
  // The source argument also stands for itself in messages.
  const platform::Result<MenuOutput, CommandFailure> written =
      WriteMenuIcon(MenuJob{*command.themeFolder, command.entryFolder, command.prefix}, source,
                    source, command.group, iconName);
  if (!written) return Failed(written.failure());
  WriteOut(written->written);
  // Skipped sizes go to stderr but do not fail the command.
  if (!written->problems.empty()) WriteError(written->problems);
  return kDone;
}

int Run(const std::vector<std::string>& arguments) {
  // Opened from Explorer, the console would close before the usage could
  // be read.
  if (arguments.empty() && HasConsoleOfItsOwn()) {
    // Here the usage and the prompt go to stdout, unlike the usage printed after a wrong argument.
    WriteOut(std::string(kUsage) + "\nPress any key to close this window.\n");
    WaitForKey();
    return kWrongUsage;
  }
  CommandLine command;
  std::string problem;
  if (!ParseCommandLine(arguments, &command, &problem)) return WrongUsage(problem);
  switch (command.action) {
    case Action::kHelp:
      WriteOut(kUsage);
      return kDone;
    case Action::kVersion:
      WriteOut(std::string("tesvarov-extract ") + TESVAROV_VERSION + "\n");
      return kDone;
    case Action::kExtract: {
      const std::string kind = CommandPlatform().LowerCaseKind(command.target.c_str());
      // Both of these checks are usage errors, with exit 2, and are found before any source is
      // opened.
      if (kind != "ico" && kind != "bmp" && kind != "png") {
        return WrongUsage("TARGET must end in ico, bmp or png: " + command.target);
      }
      if (command.size && kind != "png") return WrongUsage("--size goes with a .png TARGET");
      return ExtractToFile(command, kind);
    }
    case Action::kCopyToClipboard:
      return CopyToClipboard(command);
    case Action::kList:
      return List(command);
    case Action::kExtractAll:
      return RunBatch(command);
    case Action::kTheme:
      return WriteTheme(command);
  }
  // Reached only for an action value that none of the cases name.
  return kFailed;
}

}  // namespace
}  // namespace tesvarov::cli

int main(int argc, char** argv) {
  // ProgramArguments drops the program's own name; on Windows it rereads the command line wide and
  // ignores argc and argv.
  return tesvarov::cli::Run(tesvarov::cli::ProgramArguments(argc, argv));
}
