/*
 * Maps a failure kind to the words that follow a subject in a message, so that kTruncated reads as
 * "is cut short" after its subject. Each listed kind returns a fixed string. Only kinds up to
 * kClipboardUnavailable have a case here; kNotAnIconSource and every kind declared after it get
 * "failed". The system code and the detail of a Failure play no part in this mapping.
 */
#include "platform/failure.h"

namespace tesvarov::platform {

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
      return "cannot be put in the target's place";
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
      return "has no resource of that name";
    case FailureKind::kNoSuchGroup:
      return "has no icon group of that number or name";
    case FailureKind::kCannotDraw:
      return "cannot be drawn";
    case FailureKind::kNoPngLibrary:
      return "needs libspng, which cannot be loaded";
    case FailureKind::kCannotEncode:
      return "cannot be encoded";
    case FailureKind::kClipboardUnavailable:
      return "the clipboard cannot be reached";
  }
  // Reached for every kind the switch does not list, and for any value cast into the enum from
  // outside its range. Without this return the function would end without a value.
  return "failed";
}

}  // namespace tesvarov::platform
