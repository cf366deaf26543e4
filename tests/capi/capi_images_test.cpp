// Images through the C API: what each is, its bytes, its pixels, the group
// as .ico and BMP bytes and the best image for a size, each the same as the
// engine and the imaging library give; broken groups fail with their cause.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "iconengine/bmp_file_writer.h"
#include "iconengine/ico_file_writer.h"
#include "iconengine/icon_group_listing.h"
#include "imaging/best_image.h"
#include "imaging/icon_image_rendering.h"
#include "imaging/png_decoding.h"
#include "platform/platform.h"
#include "platform/source.h"
#include "tests/capi/capi_handles.h"
#include "tests/support/file_bytes.h"
#include "tests/support/test_paths.h"
#include "tesvarov/tesvarov.h"

namespace tesvarov::testing {
namespace {

// The engine's own groups of a fixture, to hold the API's answers to.
iconengine::IconGroupListing EngineGroups(const std::string& path) {
  // The listing comes from the engine reading the file directly through the system platform,
  // without the C API, so the tests below can hold the API's answers against it.
  return iconengine::ListIconGroups(platform::PathSource(platform::SystemPlatform(), path));
}

// What the engine's writers put in a file on the system, or the failure's
// kind.
Bytes IcoWritten(const iconengine::IconImageSet& set, const std::string& path) {
  // An empty result stands for a failed write; the caller asserts non-empty, so every group of
  // every fixture must be writable as .ico, and the bytes read back are the reference for
  // tesvarov_group_ico.
  if (!iconengine::WriteIcoFile(platform::SystemPlatform(), set, path.c_str())) return {};
  return ReadFileBytes(path);
}

// `failed` is written only when the write fails, and the caller reads it only when the result is
// empty; an empty result alone cannot tell a refused BMP from other failures.
Bytes BmpWritten(const iconengine::IconImage& image, const std::string& path,
                 platform::FailureKind* failed) {
  const platform::Status status =
      iconengine::WriteBmpFile(platform::SystemPlatform(), path.c_str(), image);
  if (!status) {
    *failed = status.failure().kind;
    return {};
  }
  return ReadFileBytes(path);
}

// Decoded RGBA bytes with their sides; the defaulted == compares all three members, so a different
// size fails the comparison even when the bytes happen to match.
struct Pixels {
  Bytes rgba;
  uint32_t width = 0;
  uint32_t height = 0;
  bool operator==(const Pixels&) const = default;
};

// Copies the imaging library's pixels into Bytes so they compare element by element with what Take
// copies out of an API buffer.
Pixels PixelsOf(const imaging::RgbaImage& image) {
  return Pixels{Bytes(image.pixels.begin(), image.pixels.end()), image.width, image.height};
}

// The fixtures mix modules, .icl libraries and .ico files, including a module whose group holds no
// image, so each test below meets both the drawing and the failing branches.
const char* const kFixtures[] = {"module/three-groups-x64.dll",
                                 "module/library.icl",
                                 "module/png-group-x64.dll",
                                 "module/aligned-library.icl",
                                 "ico/modern-im.ico",
                                 "ico/mono.ico",
                                 "ico/palette8.ico",
                                 "imaging/zero-alpha.ico",
                                 "imaging/refused/rle.ico",
                                 "imaging/several.ico",
                                 "imaging/refused/broken-png.ico",
                                 "imaging/refused/truncated.ico",
                                 "module/empty-group-x64.dll"};

TEST(CApiImages, EachImageIsWhatTheEngineReadsAndDraws) {
  for (const char* fixture : kFixtures) {
    SCOPED_TRACE(fixture);
    const std::string path = FixturePath(fixture);
    const iconengine::IconGroupListing engine = EngineGroups(path);
    const Opened opened = OpenPath(path);
    ASSERT_EQ(opened.status, TESVAROV_OK);
    tesvarov_source* source = opened.source.get();
    // ASSERT because the loop below walks the engine's groups and asks the API for each index.
    ASSERT_EQ(tesvarov_group_count(source), engine.groups.size());
    for (size_t group = 0; group < engine.groups.size(); ++group) {
      SCOPED_TRACE("group " + std::to_string(group));
      const iconengine::IconImageSet& set = *engine.groups[group].set;
      size_t count = 0;
      ASSERT_EQ(tesvarov_image_count(source, group, &count, nullptr), TESVAROV_OK);
      // ASSERT because set.images is indexed up to count below.
      ASSERT_EQ(count, set.imageCount);
      for (size_t index = 0; index < count; ++index) {
        SCOPED_TRACE("image " + std::to_string(index));
        const iconengine::IconImage& image = set.images[index];
        tesvarov_image_info info{};
        ASSERT_EQ(tesvarov_image_info_of(source, group, index, &info, nullptr), TESVAROV_OK);
        EXPECT_EQ(info.width, image.width);
        EXPECT_EQ(info.height, image.height);
        EXPECT_EQ(info.bits_per_pixel, image.bitsPerPixel);
        EXPECT_EQ(info.is_png != 0, image.isPng);
        EXPECT_EQ(info.size, image.byteCount);

        uint8_t* bytes = nullptr;
        size_t size = 0;
        ASSERT_EQ(tesvarov_image_bytes(source, group, index, &bytes, &size, nullptr), TESVAROV_OK);
        // The engine's held bytes as a view, copied into Bytes so the vectors compare.
        const std::span<const uint8_t> held = image.View().bytes();
        EXPECT_EQ(Take(bytes, size), Bytes(held.begin(), held.end()));

        // Whether the imaging library can draw the image decides which branch must hold: identical
        // pixels from the API, or the same failure.
        const platform::Result<imaging::RgbaImage> drawn = imaging::RenderImage(image);
        uint8_t* pixels = nullptr;
        Pixels got;
        tesvarov_failure failure{};
        // Asked even when drawing is expected to fail, so the failure branch can check the status,
        // the null buffer and the detail.
        const tesvarov_status status =
            tesvarov_image_rgba(source, group, index, &pixels, &got.width, &got.height, &failure);
        const uint32_t width = got.width;
        const uint32_t height = got.height;
        // The length is width × height × 4 RGBA bytes, computed in size_t; a 48 × 48 image gives
        // 9216 bytes.
        got.rgba = Take(pixels, size_t{width} * height * 4);
        if (drawn) {
          EXPECT_EQ(status, TESVAROV_OK);
          EXPECT_EQ(got, PixelsOf(*drawn));
        } else {
          // The drawing's own failure, with its reason as the detail.
          EXPECT_EQ(pixels, nullptr);
          // Only a missing PNG library has a status of its own; every other drawing failure must
          // be TESVAROV_CANNOT_DRAW.
          EXPECT_EQ(status, drawn.failure().kind == platform::FailureKind::kNoPngLibrary
                                ? TESVAROV_NO_PNG_LIBRARY
                                : TESVAROV_CANNOT_DRAW);
          // The detail carries the drawing's reason unchanged.
          EXPECT_EQ(failure.detail, drawn.failure().detail);
        }
      }
    }
  }
}

TEST(CApiImages, GroupFilesAreWhatTheEnginesWritersWrite) {
  // One scratch folder serves every fixture; group.ico and first.bmp are overwritten for each
  // group, so they only ever hold the current one.
  const std::string scratch = ScratchDir();
  for (const char* fixture : kFixtures) {
    SCOPED_TRACE(fixture);
    const std::string path = FixturePath(fixture);
    const iconengine::IconGroupListing engine = EngineGroups(path);
    const Opened opened = OpenPath(path);
    ASSERT_EQ(opened.status, TESVAROV_OK);
    for (size_t group = 0; group < engine.groups.size(); ++group) {
      SCOPED_TRACE("group " + std::to_string(group));
      const iconengine::IconImageSet& set = *engine.groups[group].set;
      const Bytes ico = IcoWritten(set, JoinPath(scratch, "group.ico"));
      ASSERT_FALSE(ico.empty());
      uint8_t* bytes = nullptr;
      size_t size = 0;
      ASSERT_EQ(tesvarov_group_ico(opened.source.get(), group, &bytes, &size, nullptr),
                TESVAROV_OK);
      EXPECT_EQ(Take(bytes, size), ico);

      tesvarov_failure failure{};
      // Asked before the empty-group check, so that case tests the API's status too.
      const tesvarov_status status =
          tesvarov_group_bmp(opened.source.get(), group, &bytes, &size, &failure);
      // A group without images has no first image to write, so the API must answer
      // TESVAROV_NO_IMAGE and there is nothing to compare.
      if (set.imageCount == 0) {
        EXPECT_EQ(status, TESVAROV_NO_IMAGE);
        continue;
      }
      platform::FailureKind failed{};
      // The reference is the group's first image, images[0], so tesvarov_group_bmp must give that
      // image's BMP, not the best or largest.
      const Bytes bmp = BmpWritten(set.images[0], JoinPath(scratch, "first.bmp"), &failed);
      // Empty with kNotWritableAsBmp means the engine refuses this image as BMP; the API must then
      // answer TESVAROV_CANNOT_DRAW and hand out no buffer. Any other write failure is caught by
      // the first EXPECT.
      if (bmp.empty()) {
        EXPECT_EQ(failed, platform::FailureKind::kNotWritableAsBmp);
        EXPECT_EQ(status, TESVAROV_CANNOT_DRAW);
        EXPECT_EQ(bytes, nullptr);
      } else {
        EXPECT_EQ(status, TESVAROV_OK);
        EXPECT_EQ(Take(bytes, size), bmp);
      }
    }
  }
}

// The best image for a size is the imaging library's, and its PNG decodes
// to the same pixels.
TEST(CApiImages, BestImageAsPixelsAndAsPng) {
  for (const char* fixture : kFixtures) {
    SCOPED_TRACE(fixture);
    const std::string path = FixturePath(fixture);
    const iconengine::IconGroupListing engine = EngineGroups(path);
    const Opened opened = OpenPath(path);
    ASSERT_EQ(opened.status, TESVAROV_OK);
    for (size_t group = 0; group < engine.groups.size(); ++group) {
      // Each group is asked at sizes below, at and above the sides of its images, so choosing and
      // scaling down are both exercised.
      for (const uint32_t size : {16U, 24U, 48U, 256U}) {
        SCOPED_TRACE("group " + std::to_string(group) + " size " + std::to_string(size));
        const platform::Result<imaging::BestImage> best =
            imaging::DrawBestImage(*engine.groups[group].set, size);
        uint8_t* pixels = nullptr;
        Pixels got;
        tesvarov_failure failure{};
        const tesvarov_status status = tesvarov_best_rgba(opened.source.get(), group, size, &pixels,
                                                          &got.width, &got.height, &failure);
        const uint32_t width = got.width;
        const uint32_t height = got.height;
        got.rgba = Take(pixels, size_t{width} * height * 4);
        uint8_t* png = nullptr;
        size_t pngSize = 0;
        tesvarov_failure pngFailure{};
        const tesvarov_status pngStatus =
            tesvarov_best_png(opened.source.get(), group, size, &png, &pngSize, &pngFailure);
        const Bytes pngBytes = Take(png, pngSize);
        // When the imaging library cannot give a best image, both best calls must fail alike: same
        // status and same detail, whatever the status is.
        if (!best) {
          EXPECT_NE(status, TESVAROV_OK);
          EXPECT_EQ(pngStatus, status);
          EXPECT_EQ(failure.detail, pngFailure.detail);
          continue;
        }
        ASSERT_EQ(status, TESVAROV_OK);
        EXPECT_EQ(got, PixelsOf(best->image));
        // The result never exceeds the asked side: a 48 × 48 image asked at 16 is scaled down,
        // asked at 256 it stays 48 × 48.
        EXPECT_LE(got.width, size);
        EXPECT_LE(got.height, size);
        ASSERT_EQ(pngStatus, TESVAROV_OK);
        // Decoding the PNG and matching the pixels ties best_png to best_rgba: the PNG must hold
        // exactly the same drawing.
        const platform::Result<imaging::RgbaImage> decoded =
            imaging::DecodePng(formats::ByteView(pngBytes));
        ASSERT_TRUE(decoded.ok());
        EXPECT_EQ(PixelsOf(*decoded), got);
      }
    }
  }
}

// What the fixtures are made of, told without the engine: the sizes chosen
// and the scaling.
TEST(CApiImages, BestImageChoosesAndScales) {
  const Opened opened = OpenPath(FixturePath("module/three-groups-x64.dll"));
  ASSERT_EQ(opened.status, TESVAROV_OK);
  // Each case asks a group at a size and gives the expected side; heights are checked against the
  // same number, as the images are square.
  const struct {
    size_t group;  // ALPHA: 48×48 32 bpp; ZETA: 32×32 4 bpp; 4: 16×16 8 bpp
    uint32_t size;
    uint32_t width;
  } cases[] = {{0, 256, 48}, {0, 48, 48}, {0, 32, 32}, {1, 20, 20}, {2, 64, 16}};
  for (const auto& c : cases) {
    uint8_t* pixels = nullptr;
    uint32_t width = 0;
    uint32_t height = 0;
    ASSERT_EQ(
        tesvarov_best_rgba(opened.source.get(), c.group, c.size, &pixels, &width, &height, nullptr),
        TESVAROV_OK);
    // Copied only so the buffer is taken; the pixels themselves are not compared here.
    const Bytes rgba = Take(pixels, size_t{width} * height * 4);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.width);
  }
  // A group whose largest image is a PNG: PNG bytes out.
  const Opened png = OpenPath(FixturePath("module/png-group-x64.dll"));
  ASSERT_EQ(png.status, TESVAROV_OK);
  uint8_t* bytes = nullptr;
  size_t size = 0;
  const tesvarov_status status =
      tesvarov_best_png(png.source.get(), 0, 256, &bytes, &size, nullptr);
  const Bytes file = Take(bytes, size);
  ASSERT_EQ(status, TESVAROV_OK);
  const platform::Result<imaging::RgbaImage> decoded = imaging::DecodePng(formats::ByteView(file));
  ASSERT_TRUE(decoded.ok());
  // A side of 256 shows the group's largest image, the PNG, was the one chosen.
  EXPECT_EQ(decoded->width, 256U);
}

// A group that cannot be read fails every call that needs its images alike,
// with its cause; the source's other calls go on.
TEST(CApiImages, BrokenGroupsFailWithTheirCause) {
  const struct {
    const char* fixture;
    // 0 keeps the whole file; 3000 keeps the resource directory but cuts into the group's bytes.
    size_t cutTo;  // the module's first bytes alone, when not 0
    tesvarov_status status;
  } cases[] = {
      {"module/missing-icon-x64.dll", 0, TESVAROV_NO_SUCH_RESOURCE},
      {"module/missing-icon-x86.dll", 0, TESVAROV_NO_SUCH_RESOURCE},
      // The resource directory is whole, the group's bytes are not.
      {"module/one-group-x64.dll", 3000, TESVAROV_TRUNCATED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    Bytes bytes = ReadFileBytes(FixturePath(c.fixture));
    // The cut is made in memory, and opening still succeeds: the damage only shows once the
    // group's images are read.
    if (c.cutTo != 0) bytes.resize(c.cutTo);
    const Opened opened = OpenMemory(bytes);
    ASSERT_EQ(opened.status, TESVAROV_OK);
    tesvarov_source* source = opened.source.get();
    // Two rounds show a failed group fails again the same way on the second call.
    for (int attempt = 0; attempt < 2; ++attempt) {
      // Starts at 7, so reading 0 afterwards proves the call writes 0 on failure rather than
      // leaving the value alone.
      size_t count = 7;
      tesvarov_failure failure{};
      EXPECT_EQ(tesvarov_image_count(source, 0, &count, &failure), c.status);
      EXPECT_EQ(failure.status, c.status);
      EXPECT_EQ(count, 0U);
      uint8_t* out = nullptr;
      size_t size = 0;
      // A null failure output still gets the status as the return value.
      EXPECT_EQ(tesvarov_group_ico(source, 0, &out, &size, nullptr), c.status);
      uint32_t width = 0;
      uint32_t height = 0;
      EXPECT_EQ(tesvarov_best_rgba(source, 0, 32, &out, &width, &height, nullptr), c.status);
      // `out` is shared by group_ico and best_rgba, and must be null after both.
      EXPECT_EQ(out, nullptr);
    }
    // The group is still counted: only the calls that need its images fail.
    EXPECT_EQ(tesvarov_group_count(source), 1U);
  }
}

TEST(CApiImages, AnEmptyGroupHasNoImageToGive) {
  const Opened opened = OpenPath(FixturePath("module/empty-group-x64.dll"));
  ASSERT_EQ(opened.status, TESVAROV_OK);
  // Starts at 1, so reading 0 afterwards proves the call wrote it.
  size_t count = 1;
  ASSERT_EQ(tesvarov_image_count(opened.source.get(), 0, &count, nullptr), TESVAROV_OK);
  EXPECT_EQ(count, 0U);
  uint8_t* bytes = nullptr;
  uint32_t width = 0;
  uint32_t height = 0;
  size_t size = 0;
  // All three calls that need an image answer TESVAROV_NO_IMAGE for a group that has none.
  EXPECT_EQ(tesvarov_best_rgba(opened.source.get(), 0, 32, &bytes, &width, &height, nullptr),
            TESVAROV_NO_IMAGE);
  EXPECT_EQ(tesvarov_best_png(opened.source.get(), 0, 32, &bytes, &size, nullptr),
            TESVAROV_NO_IMAGE);
  EXPECT_EQ(tesvarov_group_bmp(opened.source.get(), 0, &bytes, &size, nullptr), TESVAROV_NO_IMAGE);
}

}  // namespace
}  // namespace tesvarov::testing
