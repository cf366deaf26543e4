// Why an operation failed: a kind, set by the read or call that failed, and
// the system's own code where the system gave one (errno on Linux,
// GetLastError() on Windows). Made where the failure happens and carried up
// unchanged, so that a message can name the true cause.
#pragma once

#include <cstdint>

namespace tesvarov::platform {

enum class FailureKind : uint8_t {
  // Files and the system.
  kCannotOpen,     // the file does not open; the system's code says why
  kNotFound,       // no file or folder of that name
  kAccessDenied,   // the system refuses access to it
  kInUse,          // another program holds the file
  kIsFolder,       // a folder where a file was wanted
  kNotAFolder,     // a file where a folder was wanted
  kReadFailed,     // the system refused a read of an open file
  kCannotCreate,   // a new file cannot be made (folder missing or read-only)
  kAlreadyExists,  // a new file was asked for where one exists
  kWriteFailed,    // the system refused a write, or took fewer bytes (disk full)
  kCannotReplace,  // the written file cannot be put in the target's place
  kUnsupported,    // the operation is not offered by this source or platform
  kOutOfMemory,
  // What the bytes say.
  kTruncated,       // the bytes end before the layout they begin does
  kBadSignature,    // not the format: a magic number or signature is wrong
  kBadHeader,       // a header field out of its range (a size, a magic, a count)
  kDirectoryLoop,   // a resource directory overlaps its ancestors or loops
  kTooLarge,        // beyond what one file, group or image may hold
  kNoResources,     // a module without resources of the type asked for
  kNoSuchResource,  // no resource of that name
  kNoSuchGroup,     // no icon group of that number or name
  // Images.
  kCannotDraw,    // an image that cannot be turned into pixels; `detail` says why
  kNoPngLibrary,  // libspng cannot be loaded
  kCannotEncode,  // the encoder refused the pixels
  // The clipboard.
  kClipboardUnavailable,  // no clipboard to reach (no display, another owner)
  // What a source or a target is found to be.
  kNotAnIconSource,    // neither an icon file nor a module, by name or by content
  kNotARegularFile,    // a device, a pipe or a socket where a file was wanted
  kNoIconGroups,       // a module without icon groups
  kNoImages,           // an icon group without images, or none that fits
  kNotWritableAsBmp,   // a first image that is PNG-compressed or cut short
  kUnknownTargetKind,  // a target named neither .ico nor .bmp
  kInvalidArgument,    // a caller's argument out of range: an empty target, a size of 0
  // What a shortcut or an icon location leads to.
  kLinkToLink,    // a shortcut whose icon or target is another shortcut: one level only
  kNoWinePrefix,  // a Windows path with no Wine prefix to look it up in
  kNamesNoIcon,   // a shortcut without an icon location or a target path
  // Installers.
  kNoIconTable,      // an installer database without an Icon table
  kBrokenInstaller,  // an installer database that its reader cannot read; libmsi's or msi.dll's
                     // own code where it gave one
};

// Why an image cannot be drawn, carried as the `detail` of kCannotDraw. The
// values are the C API's `detail` and never change.
enum class DrawingProblem : uint16_t {
  kNone = 0,
  kTruncated = 1,               // the header describes more bytes than the image holds
  kUnsupportedHeader = 2,       // not a BITMAPINFOHEADER (or larger) header
  kUnsupportedCompression = 3,  // anything but uncompressed pixels
  kUnsupportedDepth = 4,        // bits per pixel other than 1, 4, 8, 16, 24, 32
  kBadSize = 5,                 // no pixels, or a side beyond the largest drawn
  kBadColorTable = 6,           // a colour table of more than 256 entries
  kBadPng = 7,                  // a PNG image that does not decode
  // 8 was "no image", now the kind kNoImages.
  kNoPngCodec = 9,  // the system's PNG decoder cannot be started
};

struct Failure {
  FailureKind kind = FailureKind::kReadFailed;
  // The system's code, 0 when the system gave none.
  uint32_t systemCode = 0;
  // A finer reason within the kind, where its layer has one (the imaging
  // layer's reason an image cannot be drawn); 0 otherwise.
  uint16_t detail = 0;

  bool operator==(const Failure&) const = default;
};

constexpr Failure FailureOf(FailureKind kind, uint32_t systemCode = 0) {
  return Failure{kind, systemCode, 0};
}

// kCannotDraw with `problem` as its detail.
constexpr Failure CannotDraw(DrawingProblem problem) {
  return Failure{FailureKind::kCannotDraw, 0, static_cast<uint16_t>(problem)};
}

// The problem a kCannotDraw failure carries; kNone for any other failure.
constexpr DrawingProblem DrawingProblemOf(const Failure& failure) {
  return failure.kind == FailureKind::kCannotDraw ? static_cast<DrawingProblem>(failure.detail)
                                                  : DrawingProblem::kNone;
}

}  // namespace tesvarov::platform
