#include "cli/failure_messages.h"

#include "platform/failure_text.h"

namespace tesvarov::cli {

using iconengine::ExtractionFailure;

std::string Counted(int64_t count, const char* singular, const char* plural) {
  return std::to_string(count) + " " + (count == 1 ? singular : plural);
}

std::string BecauseOf(const std::optional<platform::Failure>& cause) {
  return cause ? ": " + platform::FailureText(*cause) : "";
}

std::string FailureMessage(const FailureContext& context) {
  const std::string& source = context.source;
  const std::string group = "group " + std::to_string(context.groupNumber);
  const std::string reason = BecauseOf(context.cause);
  switch (context.failure) {
    case ExtractionFailure::kNone:
      break;
    case ExtractionFailure::kNoTarget:
      return "no target given";
    case ExtractionFailure::kUnknownSourceKind:
      return source +
             " is neither an icon file nor a module: it starts with neither an icon file's "
             "header nor MZ with PE or NE behind it";
    case ExtractionFailure::kCannotOpenSource:
      return "cannot open " + source + reason;
    case ExtractionFailure::kNotAnIconFile:
      return source + " starts as an icon file but cannot be read as one" + reason;
    case ExtractionFailure::kNotAModule:
      return source + " starts as a module but does not open as one" + reason;
    case ExtractionFailure::kNoIconGroups:
      // A module without icon groups has nothing more to say; a directory
      // that cannot be read has.
      return source + " has no icon groups" +
             (context.cause && context.cause->kind != platform::FailureKind::kNoResources ? reason
                                                                                          : "");
    case ExtractionFailure::kNoSuchGroup:
      return group + " does not exist, " + source + " has " +
             Counted(context.groupsInSource, "icon group", "icon groups");
    case ExtractionFailure::kCannotReadGroup:
      return group + " of " + source + " cannot be read" + reason;
    case ExtractionFailure::kNoImages:
      return group + " of " + source + " has no images";
    case ExtractionFailure::kUnknownTargetKind:
      return context.target + " is neither an .ico nor a .bmp file by its name";
    case ExtractionFailure::kNotWritableAsBmp:
      return "the first image of " + group + " cannot be " +
             (context.target.empty() ? "put on the clipboard" : "written") +
             " as BMP: it is PNG-compressed or holds fewer bytes than its header describes";
    case ExtractionFailure::kWriteFailed:
      return "cannot write " + context.target + reason;
    case ExtractionFailure::kClipboardFailed:
#ifdef _WIN32
      return "cannot fill the clipboard" + reason;
#else
      return "cannot fill the clipboard (is DISPLAY set to a running X server?)" + reason;
#endif
  }
  return "nothing was written";
}

}  // namespace tesvarov::cli
