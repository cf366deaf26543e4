// tesvarov-extract: the extraction engine from the command line.
#include <cstdio>
#include <string>

#include "cli/command_line.h"
#include "cli/failure_messages.h"
#include "iconengine/extraction.h"
#include "iconengine/icon_group_listing.h"
#include "iconengine/ico_file_writer.h"
#include "platform/platform.h"

#ifndef TESVAROV_VERSION
#define TESVAROV_VERSION "unknown"
#endif

namespace tesvarov::cli {
namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kWrongUsage = 2;

void Complain(const std::string& message) {
  std::fprintf(stderr, "tesvarov-extract: %s\n", message.c_str());
}

int WrongUsage(const std::string& problem) {
  Complain(problem);
  std::fputs(kUsage, stderr);
  return kWrongUsage;
}

int Failed(const FailureContext& context) {
  Complain(FailureMessage(context));
  return kFailed;
}

std::string DescribeImage(const iconengine::IconImage& image) {
  std::string text = std::to_string(image.width) + "x" + std::to_string(image.height) + " " +
                     std::to_string(image.bitsPerPixel) + "bpp";
  if (image.isPng) text += " PNG";
  return text;
}

int Extract(const CommandLine& command) {
  const bool toClipboard = command.action == Action::kCopyToClipboard;
  const char* target = toClipboard ? "" : command.target.c_str();
  iconengine::ExtractionRequest request;
  request.sourcePath = command.source.c_str();
  request.destination =
      toClipboard ? iconengine::Destination::kClipboard : iconengine::Destination::kTargetFile;
  request.targetPath = target;
  request.groupNumber = command.groupNumber;
  request.kindRule = iconengine::KindRule::kByName;
  iconengine::ExtractionReport report;
  const int32_t groups = iconengine::Extract(request, &report);
  const std::string where =
      "group " + std::to_string(command.groupNumber) + " of " + std::to_string(groups);
  if (report.targetWritten) {
    const bool bitmap = platform::CurrentPlatform().LowerCaseKind(target) == "bmp";
    std::printf("wrote %s: %s%s, %s\n", target, bitmap ? "the first image of " : "", where.c_str(),
                Counted(report.imageCount, "image", "images").c_str());
    return kDone;
  }
  if (report.clipboardFilled) {
    std::printf("copied the first image of %s to the clipboard, %s in the group\n", where.c_str(),
                Counted(report.imageCount, "image", "images").c_str());
    return kDone;
  }
  return Failed({report.failure, command.source, target, command.groupNumber, report.groupsInSource,
                 report.systemReason});
}

// The source's groups as the extraction would read them, the kind told by
// the source's name; false with the failure in `context` when there are none.
bool ListGroups(const std::string& source, iconengine::IconGroupListing* listing,
                FailureContext* context) {
  iconengine::ListingOptions options;
  options.kindRule = iconengine::KindRule::kByName;
  *listing = iconengine::ListIconGroups(source.c_str(), options);
  context->source = source;
  context->failure = listing->failure;
  context->systemReason = listing->systemReason;
  return listing->failure == iconengine::ExtractionFailure::kNone;
}

int List(const CommandLine& command) {
  iconengine::IconGroupListing listing;
  FailureContext context;
  if (!ListGroups(command.source, &listing, &context)) return Failed(context);
  for (size_t index = 0; index < listing.groups.size(); ++index) {
    const iconengine::ListedGroup& group = listing.groups[index];
    std::string line = std::to_string(index + 1) + " " + iconengine::GroupLabel(group) + ": ";
    const iconengine::IconImageSet* set = group.set.get();
    if (set == nullptr) {
      line += "cannot be read";
    } else {
      line += Counted(set->imageCount, "image", "images");
      for (uint32_t i = 0; i < set->imageCount; ++i) {
        line += (i == 0 ? ": " : ", ") + DescribeImage(set->images[i]);
      }
    }
    std::printf("%s\n", line.c_str());
  }
  return kDone;
}

std::string StemOf(const std::string& path) {
#ifdef _WIN32
  const size_t slash = path.find_last_of("/\\:");
#else
  const size_t slash = path.find_last_of('/');
#endif
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

int ExtractAll(const CommandLine& command) {
  iconengine::IconGroupListing listing;
  FailureContext context;
  if (!ListGroups(command.source, &listing, &context)) return Failed(context);
#ifdef _WIN32
  const char separator = '\\';
#else
  const char separator = '/';
#endif
  std::string folder = command.target;
  if (folder.back() != '/' && folder.back() != separator) folder += separator;
  const std::string stem = StemOf(command.source);
  const auto count = static_cast<int32_t>(listing.groups.size());
  int status = kDone;
  // Every group is tried: one that cannot be read does not keep the others
  // back. A write that fails ends the run, since the folder that did not
  // take this file will not take the next (missing, read-only or full).
  for (int32_t index = 0; index < count; ++index) {
    context.groupNumber = index + 1;
    context.systemReason.clear();
    context.target = folder + stem + "-" + std::to_string(index + 1) + ".ico";
    const iconengine::IconImageSet* set = listing.groups[static_cast<size_t>(index)].set.get();
    if (set == nullptr) {
      context.failure = iconengine::ExtractionFailure::kCannotReadGroup;
      status = Failed(context);
      continue;
    }
    if (!iconengine::WriteIcoFile(*set, context.target.c_str())) {
      context.failure = iconengine::ExtractionFailure::kWriteFailed;
      context.systemReason = platform::CurrentPlatform().LastErrorText();
      return Failed(context);
    }
    std::printf("wrote %s: group %d of %d, %s\n", context.target.c_str(), index + 1, count,
                Counted(set->imageCount, "image", "images").c_str());
  }
  return status;
}

int Run(int argc, const char* const* argv) {
  CommandLine command;
  std::string problem;
  if (!ParseCommandLine(argc, argv, &command, &problem)) return WrongUsage(problem);
  switch (command.action) {
    case Action::kHelp:
      std::fputs(kUsage, stdout);
      return kDone;
    case Action::kVersion:
      std::printf("tesvarov-extract %s\n", TESVAROV_VERSION);
      return kDone;
    case Action::kExtract: {
      const std::string kind = platform::CurrentPlatform().LowerCaseKind(command.target.c_str());
      if (kind != "ico" && kind != "bmp") {
        return WrongUsage("TARGET must end in ico or bmp: " + command.target);
      }
      return Extract(command);
    }
    case Action::kCopyToClipboard:
      return Extract(command);
    case Action::kList:
      return List(command);
    case Action::kExtractAll:
      return ExtractAll(command);
  }
  return kFailed;
}

}  // namespace
}  // namespace tesvarov::cli

int main(int argc, char** argv) { return tesvarov::cli::Run(argc, argv); }
