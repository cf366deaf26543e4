#include "capi/failure_status.h"

#include "imaging/render_failure.h"

namespace tesvarov::capi {
namespace {

using platform::FailureKind;

// The one table from the engine's kinds to the API's statuses. A switch
// without a default, so that a kind added to the engine stops the build here
// until it has its status.
tesvarov_status StatusOfKind(FailureKind kind) {
  switch (kind) {
    case FailureKind::kCannotOpen:
      return TESVAROV_CANNOT_OPEN;
    case FailureKind::kNotFound:
      return TESVAROV_NOT_FOUND;
    case FailureKind::kAccessDenied:
      return TESVAROV_ACCESS_DENIED;
    case FailureKind::kInUse:
      return TESVAROV_IN_USE;
    case FailureKind::kIsFolder:
      return TESVAROV_IS_FOLDER;
    // The library walks no folders.
    case FailureKind::kNotAFolder:
      return TESVAROV_CANNOT_OPEN;
    case FailureKind::kReadFailed:
      return TESVAROV_READ_FAILED;
    // A file that cannot be made, written or put in place, or a sink that
    // refuses a write, is a write failure; only a want of memory (which is
    // how the library's own sink, memory, fails) is TESVAROV_OUT_OF_MEMORY.
    case FailureKind::kCannotCreate:
    case FailureKind::kAlreadyExists:
    case FailureKind::kWriteFailed:
    case FailureKind::kCannotReplace:
      return TESVAROV_WRITE_FAILED;
    case FailureKind::kOutOfMemory:
      return TESVAROV_OUT_OF_MEMORY;
    case FailureKind::kUnsupported:
    case FailureKind::kClipboardUnavailable:
      return TESVAROV_UNSUPPORTED;
    case FailureKind::kTruncated:
      return TESVAROV_TRUNCATED;
    case FailureKind::kBadSignature:
      return TESVAROV_BAD_SIGNATURE;
    case FailureKind::kBadHeader:
      return TESVAROV_BAD_HEADER;
    case FailureKind::kDirectoryLoop:
      return TESVAROV_DIRECTORY_LOOP;
    case FailureKind::kTooLarge:
      return TESVAROV_TOO_LARGE;
    case FailureKind::kNoResources:
      return TESVAROV_NO_ICON;
    case FailureKind::kNoSuchResource:
      return TESVAROV_NO_SUCH_RESOURCE;
    case FailureKind::kNoSuchGroup:
      return TESVAROV_INVALID_ARGUMENT;
    case FailureKind::kCannotDraw:
      return TESVAROV_CANNOT_DRAW;
    case FailureKind::kNoPngLibrary:
      return TESVAROV_NO_PNG_LIBRARY;
    case FailureKind::kCannotEncode:
      return TESVAROV_CANNOT_ENCODE;
  }
  return TESVAROV_READ_FAILED;
}

}  // namespace

tesvarov_status StatusOf(const platform::Failure& failure) {
  // The imaging layer says "nothing to draw" as a drawing failure.
  if (imaging::RenderFailureOf(failure) == imaging::RenderFailure::kNoImage) {
    return TESVAROV_NO_IMAGE;
  }
  return StatusOfKind(failure.kind);
}

tesvarov_status Report(tesvarov_failure* out, const platform::Failure& failure) {
  const tesvarov_status status = StatusOf(failure);
  if (out != nullptr) {
    out->status = status;
    out->system_code = failure.systemCode;
    out->detail = status == TESVAROV_CANNOT_DRAW ? failure.detail : 0;
  }
  return status;
}

tesvarov_status Report(tesvarov_failure* out, tesvarov_status status) {
  if (out != nullptr) *out = tesvarov_failure{status, 0, 0};
  return status;
}

}  // namespace tesvarov::capi
