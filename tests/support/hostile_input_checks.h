// What the engine must make of any bytes, however malformed: checks shared
// by the fuzz targets and by the regression tests that replay every input a
// fuzz target ever failed on. Each check answers an empty text when the
// engine behaved soundly, else what went wrong. Files are reached through
// the platform handed in, so the checks run on real files and in memory alike.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "iconengine/icon_image_set.h"
#include "platform/platform.h"
#include "platform/result.h"

namespace tesvarov::testing {

using iconengine::IconImage;
using iconengine::IconImageSet;

// The whole file through the platform; false when it does not open.
bool ReadBackFile(platform::Platform& system, const std::string& path, std::vector<uint8_t>* bytes);

// The derived fields agree with the image's bytes and stay inside them.
std::string CheckImage(const IconImage& image);

// `read` is what ReadIcoFile made of a file holding `file`: a set exactly
// when the file is a well-formed .ico, holding the bytes its entries name;
// else the failure the malformed part gives (cut short, or not an icon).
std::string CheckIcoFileRead(std::span<const uint8_t> file,
                             const platform::Result<iconengine::IconImageSetPtr>& read);

// WriteIcoFile writes the set to `targetPath` in full, leaves the set as it
// was, and reading the result gives the same images, biSizeImage apart.
std::string CheckIcoRewrite(platform::Platform& system, IconImageSet& set,
                            const std::string& targetPath);

// WriteBmpFile writes every image fit for a bitmap, consistently with the
// image, refuses every other without leaving a target, and leaves the image
// as it was.
std::string CheckBmpWrite(platform::Platform& system, IconImage& image,
                          const std::string& targetPath);

// `read` is what ReadModuleIconGroup made of group `name` of the module at
// `module`'s path: a set exactly when the group has its header, every image
// that its whole entries name exists, and they stay within the group byte
// limit; it holds those resources' bytes. Else the failure of the first
// lookup that fails, or kTruncated, or kTooLarge.
std::string CheckModuleGroupRead(platform::Module& module, const platform::ResourceName& name,
                                 const platform::Result<iconengine::IconImageSetPtr>& read);

// The .ico file at `path` holds the set as the writer lays it out and reads
// back as the same images, biSizeImage apart.
std::string CheckIcoFileOf(platform::Platform& system, const IconImageSet& set,
                           const std::string& path);

// The .bmp file at `path` holds the image's header (biHeight halved), colour
// table and XOR rows behind a consistent file header.
std::string CheckBmpFileOf(platform::Platform& system, const IconImage& image,
                           const std::string& path);

// Opens the module at `path`, counts its icon groups as the extraction
// does, and reads and checks up to `groupLimit` of them.
std::string CheckModuleIconGroups(platform::Platform& system, const std::string& path,
                                  uint32_t groupLimit);

// The files of one end-to-end check; the targets must not exist yet, and an
// empty target is not asked for.
struct ExtractionPaths {
  std::string source;        // ending in .ico, or in .exe, .dll or .icl
  std::string icoTarget;     // receives group 1
  std::string bmpTarget;     // receives the last group's first image
  std::string beyondTarget;  // asked for the group behind the last one
};

// ExtractFileIcon from the source to each target answers the group count
// that the readers find, writes exactly what the readers make of the chosen
// group (nothing when it cannot be read or is unfit for the target), and
// leaves the source as it was.
std::string CheckExtraction(platform::Platform& system, const ExtractionPaths& paths);

}  // namespace tesvarov::testing
