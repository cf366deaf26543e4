#include "platform/failure_text.h"

#include <cstdio>

#include "platform/os_calls.h"
#include "platform/png_codec_failure.h"

namespace tesvarov::platform {
namespace {

// Kinds that say no more than "the system refused": the system's code, when
// there is one, tells the user more than the kind ("No such file or
// directory", "No space left on device"). The other kinds are precise in
// themselves, and their code, if any, adds nothing a user can act on.
bool SystemWordsSayMore(FailureKind kind) {
  switch (kind) {
    case FailureKind::kCannotOpen:
    case FailureKind::kNotFound:
    case FailureKind::kAccessDenied:
    case FailureKind::kReadFailed:
    case FailureKind::kCannotCreate:
    case FailureKind::kWriteFailed:
    case FailureKind::kCannotReplace:
    case FailureKind::kClipboardUnavailable:
      return true;
    default:
      return false;
  }
}

const char* PngCodecStepText(PngCodecStep step) {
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

}  // namespace

std::string SystemErrorText(uint32_t systemCode) {
  if (systemCode == 0) return {};
  return os::SystemErrorText(systemCode);
}

std::string FailureText(const Failure& failure) {
  if (failure.systemCode != 0 && SystemWordsSayMore(failure.kind)) {
    std::string words = SystemErrorText(failure.systemCode);
    if (!words.empty()) return words;
  }
  return FailureKindText(failure.kind);
}

std::string PngCodecFailureText(const Failure& failure) {
  std::string text = PngCodecStepText(PngCodecStepOf(failure));
  if (failure.systemCode != 0) {
    // An HRESULT, as Windows' own messages show it.
    char code[40];
    static_cast<void>(std::snprintf(code, sizeof code, " (the system answers 0x%08lX)",
                                    static_cast<unsigned long>(failure.systemCode)));
    text += code;
  }
  return text;
}

}  // namespace tesvarov::platform
