// tesvarov-extract: the extraction engine from the command line.
#include <cstdio>
#include <string>

#include "cli/command_line.h"
#include "cli/failure_messages.h"
#include "cli/icon_source.h"
#include "iconengine/extract_file_icon.h"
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
  iconengine::ExtractionReport report;
  const int32_t groups = iconengine::ExtractFileIcon(command.source.c_str(), toClipboard ? 1 : 0,
                                                     target, command.groupNumber, &report);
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

int List(const CommandLine& command) {
  IconSource source;
  FailureContext context;
  context.source = command.source;
  if (!OpenIconSource(command.source, &source, &context.failure, &context.systemReason)) {
    return Failed(context);
  }
  for (int32_t index = 0; index < source.GroupCount(); ++index) {
    std::string line = std::to_string(index + 1) + " " + source.GroupLabel(index) + ": ";
    iconengine::IconImageSetPtr set = source.ReadGroup(index);
    if (!set) {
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
  IconSource source;
  FailureContext context;
  context.source = command.source;
  if (!OpenIconSource(command.source, &source, &context.failure, &context.systemReason)) {
    return Failed(context);
  }
#ifdef _WIN32
  const char separator = '\\';
#else
  const char separator = '/';
#endif
  std::string folder = command.target;
  if (folder.back() != '/' && folder.back() != separator) folder += separator;
  const std::string stem = StemOf(command.source);
  const int32_t count = source.GroupCount();
  int status = kDone;
  // Every group is tried: one that cannot be read does not keep the others
  // back. A write that fails ends the run, since the folder that did not
  // take this file will not take the next (missing, read-only or full).
  for (int32_t index = 0; index < count; ++index) {
    context.groupNumber = index + 1;
    context.systemReason.clear();
    context.target = folder + stem + "-" + std::to_string(index + 1) + ".ico";
    iconengine::IconImageSetPtr set = source.ReadGroup(index);
    if (!set) {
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
