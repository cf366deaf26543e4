#include "platform/failure_text.h"

#include "platform/os_calls.h"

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

}  // namespace tesvarov::platform
