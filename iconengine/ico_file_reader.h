// Reads every image of an .ico file into a new image set.
//
// Layout, little-endian: a 6-byte header (reserved 0, type 1, image count),
// one 16-byte directory entry per image (width, height, colours, reserved,
// planes, bits per pixel, byte count at 8, file offset at 12), then the
// images. Only the byte count and offset of an entry are used; what the
// engine knows about an image comes from the image's own header.
#pragma once

#include "iconengine/icon_image_set.h"
#include "platform/platform.h"
#include "platform/source.h"

namespace tesvarov::iconengine {

inline constexpr uint32_t kIcoHeaderSize = 6;
inline constexpr uint32_t kIcoDirectoryEntrySize = 16;

// Reads the header at the file's start: the image count (0 to 65535);
// kTruncated for fewer than 6 bytes, kBadSignature when the reserved word is
// not 0 or the type not 1.
platform::Result<uint32_t> ReadIcoHeader(platform::File& file);

// Opens the source without sharing and reads it whole. On any failure
// nothing allocated survives the call.
platform::Result<IconImageSetPtr> ReadIcoFile(const platform::Source& source);

}  // namespace tesvarov::iconengine
