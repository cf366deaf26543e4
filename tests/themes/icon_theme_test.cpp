// Themes written to the scratch folder: the files at their places, a
// picture that is not square centred on a transparent square, the theme's
// folder time moved on, files replaced whole, sizes that cannot be drawn
// skipped, and failures that name what failed.
#include "themes/icon_theme.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "imaging/png_decoding.h"
#include "tests/imaging/imaging_values.h"
#include "tests/support/forwarding_platform.h"
#include "tests/support/icon_bytes.h"
#include "tests/support/icon_image_loading.h"
#include "tests/support/test_paths.h"

namespace tesvarov::themes {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// An opaque picture of one colour, as a PNG image of an icon.
Bytes Filled(uint32_t width, uint32_t height, uint8_t red) {
  imaging::RgbaImage image = testing::BlankImage(width, height);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      uint8_t* p = image.Pixel(x, y);
      p[0] = red;
      p[3] = 255;
    }
  }
  platform::Result<Bytes> png = testing::EncodedPng(image);
  return png ? *png : Bytes{};
}

imaging::RgbaImage Decoded(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  platform::Result<imaging::RgbaImage> image = imaging::DecodePng(formats::ByteView(bytes));
  return image ? std::move(*image) : imaging::RgbaImage{};
}

fs::path FreshFolder(const std::string& name) {
  fs::path folder = fs::path(testing::ScratchDir()) / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

platform::Result<ThemeReport, ThemeFailure> Write(platform::Platform& files, const fs::path& folder,
                                                  const std::string& name,
                                                  const iconengine::IconImageSet& set) {
  return WriteIconTheme(ThemeTarget{files, platform::TextEncoding::kUtf8, folder.string(), name},
                        set);
}

fs::path IconFile(const fs::path& folder, uint32_t size, const std::string& name) {
  const std::string sized = std::to_string(size) + "x" + std::to_string(size);
  return folder / "hicolor" / sized / "apps" / (name + ".png");
}

TEST(IconTheme, EverySizeAtItsPlaceAndTheThemeFolderTouched) {
  const fs::path folder = FreshFolder("theme-sizes");
  const iconengine::IconImageSetPtr set =
      testing::IconImageSetOf({Filled(16, 16, 10), Filled(48, 48, 20), Filled(256, 256, 30)});
  // Every folder there already, so that only the writer's touch can move
  // the theme folder's time on.
  for (const uint32_t size : {256U, 128U, 96U, 64U, 48U, 32U, 24U, 22U, 16U}) {
    fs::create_directories(IconFile(folder, size, "game").parent_path());
  }
  const fs::file_time_type made = fs::last_write_time(folder / "hicolor");
#ifdef _WIN32
  // A 32-bit build under Wine read the touched time as earlier than a clock
  // reading taken before the write: the folder's own times are compared,
  // more than a second apart.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
#else
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
#endif

  const auto written = Write(platform::SystemPlatform(), folder, "game", *set);
  ASSERT_TRUE(written.ok());
  std::vector<uint32_t> sizes;
  for (const WrittenSize& size : written->written) {
    sizes.push_back(size.size);
    EXPECT_EQ(fs::path(size.path), IconFile(folder, size.size, "game"));
    const imaging::RgbaImage image = Decoded(size.path);
    ASSERT_EQ(image.width, size.size);
    ASSERT_EQ(image.height, size.size);
    // Each drawn from its own native image or the next larger one.
    const uint8_t red = size.size > 48 ? 30 : size.size > 16 ? 20 : 10;
    EXPECT_EQ(image.Pixel(size.size / 2, size.size / 2)[0], red) << size.size;
    EXPECT_EQ(size.drawnDown, size.size != 16 && size.size != 48 && size.size != 256);
  }
  EXPECT_EQ(sizes, (std::vector<uint32_t>{256, 128, 96, 64, 48, 32, 24, 22, 16}));
  EXPECT_TRUE(written->skipped.empty());
  EXPECT_GT(fs::last_write_time(folder / "hicolor"), made);
  // Nothing else is left in the folders: no temporary file, no index.
  int entries = 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    entries += entry.is_regular_file();
  EXPECT_EQ(entries, 9);
}

TEST(IconTheme, PictureThatIsNotSquareIsCentredNotStretched) {
  const fs::path folder = FreshFolder("theme-wide");
  const iconengine::IconImageSetPtr set = testing::IconImageSetOf({Filled(32, 16, 200)});
  const auto written = Write(platform::SystemPlatform(), folder, "wide", *set);
  ASSERT_TRUE(written.ok());
  // 32x16 on 32x32 rows 8..23; drawn down to 16, 8x16 on rows 4..11.
  const struct { uint32_t size, top, bottom; } cases[] = {{32, 8, 24}, {16, 4, 12}};
  for (const auto& c : cases) {
    const imaging::RgbaImage image = Decoded(IconFile(folder, c.size, "wide"));
    ASSERT_EQ(image.width, c.size);
    ASSERT_EQ(image.height, c.size);
    for (uint32_t y = 0; y < c.size; ++y) {
      const bool inside = y >= c.top && y < c.bottom;
      for (uint32_t x = 0; x < c.size; ++x) {
        ASSERT_EQ(image.Pixel(x, y)[3], inside ? 255 : 0) << c.size << " at " << x << "," << y;
      }
    }
    EXPECT_EQ(image.Pixel(c.size / 2, c.size / 2)[0], 200);
  }
}

TEST(IconTheme, WritingAgainReplacesTheFiles) {
  const fs::path folder = FreshFolder("theme-again");
  const iconengine::IconImageSetPtr first = testing::IconImageSetOf({Filled(32, 32, 1)});
  const iconengine::IconImageSetPtr second = testing::IconImageSetOf({Filled(32, 32, 2)});
  ASSERT_TRUE(Write(platform::SystemPlatform(), folder, "app", *first).ok());
  ASSERT_TRUE(Write(platform::SystemPlatform(), folder, "app", *second).ok());
  for (const uint32_t size : {32U, 24U, 22U, 16U}) {
    EXPECT_EQ(Decoded(IconFile(folder, size, "app")).Pixel(size / 2, size / 2)[0], 2) << size;
  }
}

TEST(IconTheme, SizeThatCannotBeDrawnIsSkippedAndTheSizesBelowComeFromTheNextLarger) {
  const fs::path folder = FreshFolder("theme-skip");
  // The 32x32 image has a PNG's header and nothing a decoder can read.
  const iconengine::IconImageSetPtr set = testing::IconImageSetOf(
      {Filled(48, 48, 48), testing::MakePngLikeImage(32, 32, 8, 6), Filled(16, 16, 16)});
  const auto written = Write(platform::SystemPlatform(), folder, "skip", *set);
  ASSERT_TRUE(written.ok());
  ASSERT_EQ(written->skipped.size(), 1U);
  EXPECT_EQ(written->skipped[0].size, 32U);
  EXPECT_FALSE(fs::exists(IconFile(folder, 32, "skip")));
  for (const WrittenSize& size : written->written) {
    if (size.size == 24 || size.size == 22) {
      EXPECT_EQ(size.from, 48U) << size.size;
    }
  }
  EXPECT_EQ(Decoded(IconFile(folder, 24, "skip")).Pixel(12, 12)[0], 48);
}

TEST(IconTheme, FailuresNameWhatFailedAndLeaveEarlierFilesAlone) {
  const iconengine::IconImageSetPtr good = testing::IconImageSetOf({Filled(32, 32, 9)});
  const iconengine::IconImageSetPtr undrawable =
      testing::IconImageSetOf({testing::MakePngLikeImage(32, 32, 8, 6)});

  {  // A name that is not an icon name: nothing is made.
    const fs::path folder = FreshFolder("theme-bad-name");
    const auto written = Write(platform::SystemPlatform(), folder, "a/b", *good);
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.failure().failure.kind, platform::FailureKind::kInvalidArgument);
    EXPECT_TRUE(fs::is_empty(folder));
  }
  {  // No image of the group can be drawn: the group's failure, no file.
    const fs::path folder = FreshFolder("theme-undrawable");
    const auto written = Write(platform::SystemPlatform(), folder, "x", *undrawable);
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.failure().path, "");
    EXPECT_NE(written.failure().failure.kind, platform::FailureKind::kInvalidArgument);
    EXPECT_FALSE(fs::exists(IconFile(folder, 32, "x")));
  }
  {  // A file where a size's folder belongs: that folder is named.
    const fs::path folder = FreshFolder("theme-blocked");
    fs::create_directories(folder / "hicolor");
    std::ofstream(folder / "hicolor" / "32x32") << "not a folder";
    const auto written = Write(platform::SystemPlatform(), folder, "x", *good);
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.failure().failure.kind, platform::FailureKind::kNotAFolder);
    EXPECT_EQ(fs::path(written.failure().path), folder / "hicolor" / "32x32");
  }
  {  // The disk refuses the file: its path, and the previous file stays.
    const fs::path folder = FreshFolder("theme-full-disk");
    const iconengine::IconImageSetPtr before = testing::IconImageSetOf({Filled(32, 32, 5)});
    ASSERT_TRUE(Write(platform::SystemPlatform(), folder, "x", *before).ok());
    testing::ForwardingPlatform full;
    full.FailWritesAfter(10);
    const auto written = Write(full, folder, "x", *good);
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.failure().failure.kind, platform::FailureKind::kWriteFailed);
    EXPECT_EQ(fs::path(written.failure().path), IconFile(folder, 32, "x"));
    EXPECT_EQ(Decoded(IconFile(folder, 32, "x")).Pixel(16, 16)[0], 5);
  }
}

}  // namespace
}  // namespace tesvarov::themes
