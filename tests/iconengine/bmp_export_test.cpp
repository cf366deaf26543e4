// Writes the first image of real icons as .bmp files through the extraction,
// for real clients to read (check_bitmaps.py).
#include <gtest/gtest.h>

#include "iconengine/extract_file_icon.h"
#include "tests/support/file_bytes.h"
#include "tests/support/test_paths.h"

namespace tesvarov::iconengine {
namespace {

TEST(BmpExport, FirstImagesOfRealIconsAndModules) {
  // Each source's first image is a bitmap: PNG-compressed first images are refused.
  const char* sources[] = {"ico/rgba32.ico",           "ico/palette4.ico",
                           "ico/palette8.ico",         "ico/mono.ico",
                           "module/one-group-x64.dll", "module/three-groups-x86.dll",
                           "module/library.icl"};
  const std::string folder = testing::OutputDir("bmp-export");
  for (const char* source : sources) {
    SCOPED_TRACE(source);
    std::string name = source;
    for (char& c : name) {
      if (c == '/') c = '-';
    }
    const std::string target = testing::JoinPath(folder, name + ".bmp");
    ExtractionReport report;
    EXPECT_GE(ExtractFileIcon(testing::FixturePath(source).c_str(), 0, target.c_str(), 1, &report),
              1);
    EXPECT_TRUE(report.targetWritten);
    EXPECT_TRUE(testing::FileExists(target));
  }
}

}  // namespace
}  // namespace tesvarov::iconengine
