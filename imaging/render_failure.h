// Why an icon image could not be turned into pixels: the imaging layer's own
// reason, carried as the detail of a kCannotDraw failure.
#pragma once

#include <cstdint>
#include <string>

#include "platform/failure.h"

namespace tesvarov::imaging {

enum class RenderFailure : uint16_t {
  kNone,
  kTruncated,               // the header describes more bytes than the image holds
  kUnsupportedHeader,       // not a BITMAPINFOHEADER (or larger) header
  kUnsupportedCompression,  // anything but uncompressed pixels
  kUnsupportedDepth,        // bits per pixel other than 1, 4, 8, 16, 24, 32
  kBadSize,                 // no pixels, or a side beyond kMaxImageSide
  kBadColorTable,           // a colour table of more than 256 entries
  kBadPng,                  // a PNG image that does not decode
  kNoImage,                 // the icon has no image with a width to draw
  kNoPngCodec,              // the system's PNG decoder cannot be started
};

// A short English description, for messages.
const char* RenderFailureText(RenderFailure failure);

// kCannotDraw with `reason` as its detail.
platform::Failure CannotDraw(RenderFailure reason);

// The reason a kCannotDraw failure carries; kNone for any other failure.
RenderFailure RenderFailureOf(const platform::Failure& failure);

// What to tell a user of a failure to draw an image: the imaging reason a
// kCannotDraw failure carries, else the failure's own words
// (platform::FailureText: libspng missing, no memory).
std::string DrawingFailureText(const platform::Failure& failure);

}  // namespace tesvarov::imaging
