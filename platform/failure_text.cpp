/*
 * Turns a Failure into the words of a user message. FailureMessage puts a subject before
 * FailureText. FailureText starts from the kind's words and adds at most one detail. That detail
 * is the drawing problem for kCannotDraw, the failed step and its HRESULT for kNoPngLibrary, or
 * the reader's code for kBrokenInstaller. Otherwise it is the system's words for its code, but
 * only for kinds that say no more than that the system refused. GenericSubject picks a subject by
 * kind for a message that names no file or target of its own.
 */
#include "platform/failure_text.h"

#include <cstdio>
#include <string>

#include "platform/os_calls.h"
#include "platform/png_codec_failure.h"

namespace tesvarov::platform {
namespace {

// Kinds that say no more than "the system refused": the system's words for
// its code tell the user more ("Permission denied", "No space left on
// device"). The other kinds are precise in themselves.
bool SystemWordsSayMore(FailureKind kind) {
  // Listed kinds gain the system's words when a code is set. Other kinds, such as kNotFound or
  // kAccessDenied, already say what the code would, so they stay short.
  switch (kind) {
    case FailureKind::kCannotOpen:
    case FailureKind::kReadFailed:
    case FailureKind::kCannotCreate:
    case FailureKind::kWriteFailed:
    case FailureKind::kCannotReplace:
    case FailureKind::kClipboardUnavailable:
    case FailureKind::kUnsupported:
      return true;
    default:
      return false;
  }
}

const char* PngCodecStepText(PngCodecStep step) {
  // kUnknown and any value outside the enum share the fallback after the switch.
  switch (step) {
    case PngCodecStep::kLibraryNotLoaded:
      return "the library is missing or does not load";
    case PngCodecStep::kFunctionMissing:
      return "the library lacks a function that is needed";
    case PngCodecStep::kNotStarted:
      return "it does not start";
    case PngCodecStep::kUnknown:
      break;
  }
  return "it does not load";
}

// The step that failed, with the system's answer where it gave one.
std::string PngCodecFailureText(const Failure& failure) {
  std::string text = PngCodecStepText(PngCodecStepOf(failure));
  // A zero code means the system gave none, so only the step is shown.
  if (failure.systemCode != 0) {
    // An HRESULT, as Windows' own messages show it.
    char code[40];
    // The code is printed as eight upper-case hex digits. The whole text is at most 32 characters
    // plus its terminator, which fits the 40-byte buffer.
    static_cast<void>(std::snprintf(code, sizeof code, " (the system answers 0x%08lX)",
                                    static_cast<unsigned long>(failure.systemCode)));
    text += code;
  }
  return text;
}

// An installer's reader gives codes of its own: msi.dll's are Windows error
// codes, which the system words; libmsi's are its own numbers, which
// strerror would misread, so they are shown as they are.
std::string InstallerCodeText(uint32_t code) {
  // A zero code adds nothing, so the kind's words stand alone.
  if (code == 0) return {};
#ifdef _WIN32
  const std::string words = os::SystemErrorText(code);
  // The system's words come first. When it has none for the code, the number is shown instead.
  if (!words.empty()) return ": " + words;
  return " (error " + std::to_string(code) + ")";
#else
  // Elsewhere the number is shown as it is: code 5 gives " (libmsi's error 5)".
  return " (libmsi's error " + std::to_string(code) + ")";
#endif
}

}  // namespace

// Has a case for every kind. The words for kNoPngLibrary and kClipboardUnavailable differ by
// platform, so each names what that platform needs.
const char* FailureKindText(FailureKind kind) {
  switch (kind) {
    case FailureKind::kCannotOpen:
      return "cannot be opened";
    case FailureKind::kNotFound:
      return "does not exist";
    case FailureKind::kAccessDenied:
      return "may not be accessed";
    case FailureKind::kInUse:
      return "is in use by another program";
    case FailureKind::kIsFolder:
      return "is a folder";
    case FailureKind::kNotAFolder:
      return "is not a folder";
    case FailureKind::kReadFailed:
      return "cannot be read";
    case FailureKind::kCannotCreate:
      return "cannot be created";
    case FailureKind::kAlreadyExists:
      return "already exists";
    case FailureKind::kWriteFailed:
      return "cannot be written";
    case FailureKind::kCannotReplace:
      return "cannot be replaced";
    case FailureKind::kUnsupported:
      return "is not supported here";
    case FailureKind::kOutOfMemory:
      return "needs more memory than is free";
    case FailureKind::kTruncated:
      return "is cut short";
    case FailureKind::kBadSignature:
      return "is not of a format that is read here";
    case FailureKind::kBadHeader:
      return "has a header with a value out of range";
    case FailureKind::kDirectoryLoop:
      return "has a resource directory that loops";
    case FailureKind::kTooLarge:
      return "is too large";
    case FailureKind::kNoResources:
      return "has no resources of that type";
    case FailureKind::kNoSuchResource:
      return "names a resource that the module lacks";
    case FailureKind::kNoSuchGroup:
      return "has no icon group of that number or name";
    case FailureKind::kCannotDraw:
      return "cannot be drawn";
    case FailureKind::kNoPngLibrary:
#ifdef _WIN32
      return "needs the Windows Imaging Component, which cannot be started";
#else
      return "needs libspng (package libspng0), which cannot be loaded";
#endif
    case FailureKind::kCannotEncode:
      return "cannot be encoded as PNG";
    case FailureKind::kClipboardUnavailable:
#ifdef _WIN32
      return "cannot be reached";
#else
      return "cannot be reached (is DISPLAY set to a running X server?)";
#endif
    case FailureKind::kNotAnIconSource:
      return "is neither an icon file nor a Windows module";
    case FailureKind::kNotARegularFile:
      return "is not a regular file";
    case FailureKind::kNoIconGroups:
      return "has no icon groups";
    case FailureKind::kNoImages:
      return "has no images";
    case FailureKind::kNotWritableAsBmp:
      return "has a first image that a BMP cannot hold: it is PNG-compressed or holds fewer "
             "bytes than its header describes";
    case FailureKind::kUnknownTargetKind:
      return "is neither an .ico nor a .bmp file by its name";
    case FailureKind::kInvalidArgument:
      return "is not valid";
    case FailureKind::kLinkToLink:
      return "is itself a shortcut, and a shortcut is not followed from inside another";
    case FailureKind::kNoWinePrefix:
      return "is a Windows path, and no Wine prefix is known to look it up in";
    case FailureKind::kNamesNoIcon:
      return "names neither an icon nor a target";
    case FailureKind::kNoIconTable:
      return "is an installer without an Icon table";
    case FailureKind::kBrokenInstaller:
      return "is an installer database that cannot be read";
  }
  // Reached only for a value outside the enum, since every kind has a case.
  return "failed";
}

// Empty for kNone and for any detail outside the enum. FailureText asks for the text only when the
// problem is other than kNone.
const char* DrawingProblemText(DrawingProblem problem) {
  switch (problem) {
    case DrawingProblem::kNone:
      return "";
    case DrawingProblem::kTruncated:
      return "the image holds fewer bytes than its header describes";
    case DrawingProblem::kUnsupportedHeader:
      return "the image's bitmap header is not one icons use";
    case DrawingProblem::kUnsupportedCompression:
      return "the image's pixels are compressed in a way icons do not use";
    case DrawingProblem::kUnsupportedDepth:
      return "the image has a colour depth icons do not use";
    case DrawingProblem::kBadSize:
      return "the image is empty or too large";
    case DrawingProblem::kBadColorTable:
      return "the image's colour table is too large";
    case DrawingProblem::kBadPng:
      return "the image's PNG data does not decode";
    case DrawingProblem::kNoPngCodec:
      return "the system's PNG decoder cannot be started";
  }
  return "";
}

// A subject by kind, for a message that names nothing of its own. kWriteFailed gives "the output",
// which makes "the output cannot be written". Kinds not listed fall to "the file".
const char* GenericSubject(FailureKind kind) {
  switch (kind) {
    case FailureKind::kNoSuchResource:
    case FailureKind::kNoImages:
    case FailureKind::kNotWritableAsBmp:
      return "the icon group";
    case FailureKind::kCannotDraw:
    case FailureKind::kCannotEncode:
      return "the image";
    case FailureKind::kNoPngLibrary:
      return "PNG";
    case FailureKind::kCannotCreate:
    case FailureKind::kAlreadyExists:
    case FailureKind::kWriteFailed:
    case FailureKind::kCannotReplace:
      return "the output";
    case FailureKind::kUnknownTargetKind:
      return "the target";
    case FailureKind::kClipboardUnavailable:
      return "the clipboard";
    case FailureKind::kOutOfMemory:
    case FailureKind::kUnsupported:
      return "the call";
    case FailureKind::kInvalidArgument:
      return "an argument";
    default:
      return "the file";
  }
}

std::string SystemErrorText(uint32_t systemCode) {
  // Code 0 means none was given, so the system is not asked.
  if (systemCode == 0) return {};
  return os::SystemErrorText(systemCode);
}

std::string FailureText(const Failure& failure) {
  std::string text = FailureKindText(failure.kind);
  const DrawingProblem problem = DrawingProblemOf(failure);
  // The branches exclude one another, so at most one detail is added. A kCannotDraw failure whose
  // detail is 0 falls through and gets nothing more, since SystemWordsSayMore is false for it.
  if (problem != DrawingProblem::kNone) {
    text += ": ";
    text += DrawingProblemText(problem);
  } else if (failure.kind == FailureKind::kNoPngLibrary) {
    text += ": " + PngCodecFailureText(failure);
  } else if (failure.kind == FailureKind::kBrokenInstaller) {
    // This code comes from the installer reader, not from errno or GetLastError, so it bypasses
    // the system-words branch below.
    text += InstallerCodeText(failure.systemCode);
  } else if (failure.systemCode != 0 && SystemWordsSayMore(failure.kind)) {
    const std::string words = SystemErrorText(failure.systemCode);
    // The system may have no words for a code, and then the kind's words stand alone. With a
    // disk-full code, kWriteFailed gives "cannot be written: " followed by the system's words.
    if (!words.empty()) text += ": " + words;
  }
  return text;
}

std::string FailureMessage(std::string_view subject, const Failure& failure) {
  // The subject and a space come first: "the output" with kCannotCreate gives "the output cannot
  // be created".
  std::string message(subject);
  message += ' ';
  message += FailureText(failure);
  return message;
}

}  // namespace tesvarov::platform
