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

namespace tesvarov::iconengine {

inline constexpr uint32_t kIcoHeaderSize = 6;
inline constexpr uint32_t kIcoDirectoryEntrySize = 16;

// Reads the header from an open file positioned at its start: the image
// count (0 to 65535), or -1 when the header is refused.
int32_t ReadIcoHeader(platform::File& file);

// Null on any failure; nothing allocated survives a failed call.
IconImageSetPtr ReadIcoFile(const char* path);

}  // namespace tesvarov::iconengine
