/*
 * Converts the engine's FailureKinds to C API statuses and back, and fills the caller's
 * tesvarov_failure. Several kinds share one status, so KindOfStatus answers one kind per status,
 * and the round trip does not always give back the same kind. For example, kNoResources becomes
 * TESVAROV_NO_ICON, which maps back to kNoIconGroups. Report has two forms: one carries the
 * engine's system code and, for drawing failures, its detail; the other takes a status the API
 * found itself and leaves both zero.
 */
#include "capi/failure_status.h"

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
    case FailureKind::kNotARegularFile:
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
    // A missing clipboard reads to the caller as TESVAROV_UNSUPPORTED, and that status maps back
    // only to kUnsupported.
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
    // Missing resources and resources without any icon group both reach the caller as
    // TESVAROV_NO_ICON.
    case FailureKind::kNoResources:
    case FailureKind::kNoIconGroups:
      return TESVAROV_NO_ICON;
    case FailureKind::kNotAnIconSource:
      return TESVAROV_NOT_AN_ICON_SOURCE;
    case FailureKind::kNoImages:
      return TESVAROV_NO_IMAGE;
    // The API's BMP of a PNG image is one it cannot draw as a bitmap.
    case FailureKind::kNotWritableAsBmp:
      return TESVAROV_CANNOT_DRAW;
    // Both kinds become TESVAROV_INVALID_ARGUMENT, which maps back only to kInvalidArgument.
    case FailureKind::kUnknownTargetKind:
    case FailureKind::kInvalidArgument:
      return TESVAROV_INVALID_ARGUMENT;
    case FailureKind::kNoSuchResource:
      return TESVAROV_NO_SUCH_RESOURCE;
    // A group that does not exist is reported as a bad argument, not as TESVAROV_NO_SUCH_RESOURCE.
    case FailureKind::kNoSuchGroup:
      return TESVAROV_INVALID_ARGUMENT;
    // kCannotDraw and kNotWritableAsBmp share TESVAROV_CANNOT_DRAW, the one status whose detail
    // Report passes on.
    case FailureKind::kCannotDraw:
      return TESVAROV_CANNOT_DRAW;
    case FailureKind::kNoPngLibrary:
      return TESVAROV_NO_PNG_LIBRARY;
    case FailureKind::kCannotEncode:
      return TESVAROV_CANNOT_ENCODE;
    case FailureKind::kLinkToLink:
      return TESVAROV_LINK_TO_LINK;
    case FailureKind::kNoWinePrefix:
      return TESVAROV_NO_WINE_PREFIX;
    case FailureKind::kNamesNoIcon:
      return TESVAROV_NAMES_NO_ICON;
    case FailureKind::kNoIconTable:
      return TESVAROV_NO_ICON_TABLE;
    case FailureKind::kBrokenInstaller:
      return TESVAROV_BROKEN_INSTALLER;
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer. Such a
  // failure is reported as a read failure.
  return TESVAROV_READ_FAILED;
}

}  // namespace

tesvarov_status StatusOf(const platform::Failure& failure) { return StatusOfKind(failure.kind); }

// Goes the other way, one kind per status. Where several kinds share a status, it answers one of
// them: TESVAROV_WRITE_FAILED gives kWriteFailed, not kCannotCreate or kCannotReplace.
std::optional<FailureKind> KindOfStatus(tesvarov_status status) {
  switch (status) {
    case TESVAROV_OK:
      return std::nullopt;
    case TESVAROV_INVALID_ARGUMENT:
      return FailureKind::kInvalidArgument;
    case TESVAROV_CANNOT_OPEN:
      return FailureKind::kCannotOpen;
    case TESVAROV_NOT_FOUND:
      return FailureKind::kNotFound;
    case TESVAROV_ACCESS_DENIED:
      return FailureKind::kAccessDenied;
    case TESVAROV_IN_USE:
      return FailureKind::kInUse;
    case TESVAROV_IS_FOLDER:
      return FailureKind::kIsFolder;
    case TESVAROV_READ_FAILED:
      return FailureKind::kReadFailed;
    case TESVAROV_OUT_OF_MEMORY:
      return FailureKind::kOutOfMemory;
    case TESVAROV_NOT_AN_ICON_SOURCE:
      return FailureKind::kNotAnIconSource;
    case TESVAROV_TRUNCATED:
      return FailureKind::kTruncated;
    case TESVAROV_BAD_SIGNATURE:
      return FailureKind::kBadSignature;
    case TESVAROV_BAD_HEADER:
      return FailureKind::kBadHeader;
    case TESVAROV_DIRECTORY_LOOP:
      return FailureKind::kDirectoryLoop;
    case TESVAROV_TOO_LARGE:
      return FailureKind::kTooLarge;
    case TESVAROV_NO_ICON:
      return FailureKind::kNoIconGroups;
    case TESVAROV_NO_SUCH_RESOURCE:
      return FailureKind::kNoSuchResource;
    case TESVAROV_NO_IMAGE:
      return FailureKind::kNoImages;
    case TESVAROV_CANNOT_DRAW:
      return FailureKind::kCannotDraw;
    case TESVAROV_NO_PNG_LIBRARY:
      return FailureKind::kNoPngLibrary;
    case TESVAROV_CANNOT_ENCODE:
      return FailureKind::kCannotEncode;
    case TESVAROV_UNSUPPORTED:
      return FailureKind::kUnsupported;
    case TESVAROV_WRITE_FAILED:
      return FailureKind::kWriteFailed;
    case TESVAROV_LINK_TO_LINK:
      return FailureKind::kLinkToLink;
    case TESVAROV_NO_WINE_PREFIX:
      return FailureKind::kNoWinePrefix;
    case TESVAROV_NAMES_NO_ICON:
      return FailureKind::kNamesNoIcon;
    case TESVAROV_NO_ICON_TABLE:
      return FailureKind::kNoIconTable;
    case TESVAROV_BROKEN_INSTALLER:
      return FailureKind::kBrokenInstaller;
  }
  // A status value outside the enumerators ends here, with no kind.
  return std::nullopt;
}

// system_code is copied for every status. detail is kept only for TESVAROV_CANNOT_DRAW and is zero
// otherwise.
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
  // Overwrites the whole struct, so no system code or detail from an earlier call is left behind.
  if (out != nullptr) *out = tesvarov_failure{status, 0, 0};
  return status;
}

}  // namespace tesvarov::capi
