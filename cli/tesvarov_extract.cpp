// tesvarov-extract: the extraction engine from the command line.
#include <cstdio>
#include <string>

#include "cli/batch_run.h"
#include "cli/chosen_group.h"
#include "cli/command_line.h"
#include "cli/failure_messages.h"
#include "cli/group_listing_output.h"
#include "cli/interruption.h"
#include "cli/png_output.h"
#include "iconengine/bmp_file_writer.h"
#include "iconengine/clipboard_export.h"
#include "iconengine/ico_file_writer.h"
#include "iconengine/icon_group_listing.h"
#include "platform/platform.h"
#include "platform/source.h"

#ifndef TESVAROV_VERSION
#define TESVAROV_VERSION "unknown"
#endif

namespace tesvarov::cli {
namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kWrongUsage = 2;

void Complain(const std::string& message) {
  (void)std::fprintf(stderr, "tesvarov-extract: %s\n", message.c_str());
}

int WrongUsage(const std::string& problem) {
  Complain(problem);
  (void)std::fputs(kUsage, stderr);
  return kWrongUsage;
}

int Failed(const std::string& message) {
  Complain(message);
  return kFailed;
}

std::string CannotWrite(const std::string& target, const platform::Status& written) {
  return "cannot write " + target + BecauseOf(written.failure());
}

// The first image of the set as a bitmap, or why it cannot be one; `what`
// is "written" or "put on the clipboard".
bool CheckFirstImageForBitmap(const iconengine::IconImageSet& set, const ChosenGroup& chosen,
                              const std::string& source, const char* what, std::string* problem) {
  if (set.imageCount == 0) {
    *problem = chosen.group + " of " + source + " has no images";
    return false;
  }
  if (!iconengine::IsWritableAsBitmap(set.images[0])) {
    *problem = "the first image of " + chosen.group + " cannot be " + what +
               " as BMP: it is PNG-compressed or holds fewer bytes than its header describes";
    return false;
  }
  return true;
}

int ExtractToFile(const CommandLine& command, const std::string& kind) {
  const std::string& source = command.sources.front();
  const std::string& target = command.target;
  if (kind == "png") {
    const std::string problem = PngOutputProblem();
    if (!problem.empty()) return Failed(problem + "; write .ico or .bmp");
  }
  const ChosenGroup chosen = ReadChosenGroup(source, command.group);
  if (!chosen.set) return Failed(chosen.failure);
  const iconengine::IconImageSet& set = *chosen.set;
  const std::string images = Counted(set.imageCount, "image", "images");
  std::string problem;
  // Interruptions wait until the target is whole or not there at all.
  const InterruptionGuard interruptions;
  if (kind == "ico") {
    const platform::Status written =
        iconengine::WriteIcoFile(platform::SystemPlatform(), set, target.c_str());
    if (!written) return Failed(CannotWrite(target, written));
    std::printf("wrote %s: %s, %s\n", target.c_str(), chosen.label.c_str(), images.c_str());
  } else if (kind == "bmp") {
    if (!CheckFirstImageForBitmap(set, chosen, source, "written", &problem)) {
      return Failed(problem);
    }
    const platform::Status written =
        iconengine::WriteBmpFile(platform::SystemPlatform(), target.c_str(), set.images[0]);
    if (!written) return Failed(CannotWrite(target, written));
    std::printf("wrote %s: the first image of %s, %s\n", target.c_str(), chosen.label.c_str(),
                images.c_str());
  } else {
    std::string written;
    if (!WriteGroupAsPng(set, command.size, chosen.group + " of " + source, target, &written,
                         &problem)) {
      return Failed(problem);
    }
    std::printf("wrote %s: %s, %s\n", target.c_str(), chosen.label.c_str(), written.c_str());
  }
  (void)std::fflush(stdout);
  return kDone;
}

int CopyToClipboard(const CommandLine& command) {
  const std::string& source = command.sources.front();
  const ChosenGroup chosen = ReadChosenGroup(source, command.group);
  if (!chosen.set) return Failed(chosen.failure);
  std::string problem;
  if (!CheckFirstImageForBitmap(*chosen.set, chosen, source, "put on the clipboard", &problem)) {
    return Failed(problem);
  }
  const platform::Status copied = iconengine::CopyImageToClipboard(
      platform::SystemPlatform().clipboard(), chosen.set->images[0]);
  if (!copied) {
    FailureContext context;
    context.failure = iconengine::ExtractionFailure::kClipboardFailed;
    context.cause = copied.failure();
    return Failed(FailureMessage(context));
  }
  std::printf("copied the first image of %s to the clipboard, %s in the group\n",
              chosen.label.c_str(), Counted(chosen.set->imageCount, "image", "images").c_str());
  return kDone;
}

int List(const CommandLine& command) {
  const std::string& source = command.sources.front();
  iconengine::ListingOptions options;
  options.kindRule = iconengine::KindRule::kByContent;
  const platform::PathSource input(platform::SystemPlatform(), source);
  const iconengine::IconGroupListing listing = iconengine::ListIconGroups(input, options);
  if (listing.failure != iconengine::ExtractionFailure::kNone) {
    FailureContext context;
    context.failure = listing.failure;
    context.source = source;
    context.cause = listing.cause;
    return Failed(FailureMessage(context));
  }
  const std::string text = command.json ? ListingAsJson(source, listing) : ListingAsText(listing);
  (void)std::fputs(text.c_str(), stdout);
  return kDone;
}

int Run(int argc, const char* const* argv) {
  CommandLine command;
  std::string problem;
  if (!ParseCommandLine(argc, argv, &command, &problem)) return WrongUsage(problem);
  switch (command.action) {
    case Action::kHelp:
      (void)std::fputs(kUsage, stdout);
      return kDone;
    case Action::kVersion:
      std::printf("tesvarov-extract %s\n", TESVAROV_VERSION);
      return kDone;
    case Action::kExtract: {
      const std::string kind = platform::SystemPlatform().LowerCaseKind(command.target.c_str());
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
  }
  return kFailed;
}

}  // namespace
}  // namespace tesvarov::cli

int main(int argc, char** argv) { return tesvarov::cli::Run(argc, argv); }
