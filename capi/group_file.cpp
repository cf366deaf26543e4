/*
 * Picks the engine's writer for the file kind asked for: the whole set as .ico, or only its first
 * image as .bmp.
 */
#include "capi/group_file.h"

#include "iconengine/bmp_file_writer.h"
#include "iconengine/ico_file_writer.h"

namespace tesvarov::capi {

platform::Status WriteGroupFile(GroupFile file, const iconengine::IconImageSet& set,
                                platform::ByteSink& sink) {
  switch (file) {
    case GroupFile::kIco:
      return iconengine::WriteIco(set, sink);
    case GroupFile::kBmp:
      // An empty set has no images[0] to hand the BMP writer.
      if (set.imageCount == 0) return platform::FailureOf(platform::FailureKind::kNoImages);
      return iconengine::WriteBmp(set.images[0], sink);
  }
  return platform::FailureOf(platform::FailureKind::kUnsupported);
}

}  // namespace tesvarov::capi
