// Why an icon image could not be turned into pixels.
#pragma once

namespace tesvarov::imaging {

enum class RenderFailure {
  kNone,
  kTruncated,               // the header describes more bytes than the image holds
  kUnsupportedHeader,       // not a BITMAPINFOHEADER (or larger) header
  kUnsupportedCompression,  // anything but uncompressed pixels
  kUnsupportedDepth,        // bits per pixel other than 1, 4, 8, 16, 24, 32
  kBadSize,                 // no pixels, or a side beyond kMaxImageSide
  kBadColorTable,           // a colour table of more than 256 entries
  kBadPng,                  // a PNG image that does not decode
  kNoPngLibrary,            // libspng cannot be loaded
};

// A short English description, for messages.
const char* RenderFailureText(RenderFailure failure);

}  // namespace tesvarov::imaging
