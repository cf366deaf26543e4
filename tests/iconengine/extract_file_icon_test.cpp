/*
 * Drives ExtractFileIcon through a table of cases. Each case places a source in a scratch folder
 * and calls with some trailing arguments omitted. It then checks the returned group count, the
 * report, the folder listing, the clipboard recorder and any written .ico or .bmp file. Expected
 * image bytes come from fixture files or are read back from the .ico source with ReadIcoFile.
 * Three standalone tests cover a target equal to the source, a clipboard refusal after a
 * successful read, and a group beyond the module's count.
 */
#include "iconengine/extract_file_icon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <ostream>

#include "iconengine/ico_file_reader.h"
#include "platform/source.h"
#include "tests/support/forwarding_platform.h"
#include "tests/support/held_open.h"
#include "tests/support/icon_bytes.h"
#include "tests/support/test_paths.h"

namespace tesvarov::iconengine {
namespace {

using testing::Bytes;
using testing::FixturePath;
using testing::JoinPath;
using Cause = platform::FailureKind;

// What a successful case leaves behind, which decides whether the target may join the folder and
// whether the clipboard may be opened.
enum class Effect { kNothing, kIcoFile, kBmpFile, kClipboard };

// A source is a fixture, copied under `name` into the scratch folder when a
// name is given; "bytes:" sources are written there from `sourceBytes`.
// An argument left out (std::nullopt) is omitted from the call. The fields
// stand in the order a case is read, not packed.
struct Case {  // NOLINT(clang-analyzer-optin.performance.Padding)
  const char* label = "";
  const char* fixture = "";  // under fixtures/, or "" for the bytes below
  const char* name = "";     // the source's name in the scratch folder, or ""
  // Omitting the mode also omits every later argument, because Call stops at the first missing
  // one.
  std::optional<int32_t> mode = std::nullopt;
  std::optional<const char*> target = std::nullopt;  // a name in the scratch folder
  std::optional<int32_t> group = std::nullopt;
  // The expected return value, which is also the report's groupCount even when a later step fails.
  int32_t result = 0;
  Effect effect = Effect::kNothing;
  // Compared only for kIcoFile cases, where the written file is read back.
  uint32_t images = 0;          // in the written .ico file
  const char* firstImage = "";  // fixture holding the first image's bytes, "" for the .ico source's
  // What the read, write or check that failed said.
  std::optional<Cause> failure = std::nullopt;
};

// Eleven ASCII bytes that are neither an icon directory nor a module, written for text.ico and
// text.dll to draw kBadSignature.
Bytes NotAnIcon() { return Bytes{'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'c', 'o', 'n'}; }

// clang-format off
const Case kCases[] = {
    // Mode 0 without a target opens nothing.
    {.label = "EmptyTarget", .fixture = "ico/rgba32.ico", .mode = 0, .target = "", .group = 1,
     .failure = Cause::kInvalidArgument},
    {.label = "OmittedTarget", .fixture = "ico/rgba32.ico", .mode = 0,
     .failure = Cause::kInvalidArgument},
    // The kind of a path: its last three letters, lower-cased, no dot looked for.
    {.label = "JpegSourceIsNoKind", .fixture = "ico/rgba32.ico", .name = "b.jpeg", .mode = 0,
     .target = "out.ico", .group = 1, .failure = Cause::kNotAnIconSource},
    {.label = "TwoLetterSource", .fixture = "ico/rgba32.ico", .name = "co", .mode = 0,
     .target = "out.ico", .group = 1, .failure = Cause::kNotAnIconSource},
    {.label = "UpperCaseIco", .fixture = "ico/rgba32.ico", .name = "App.ICO", .mode = 0,
     .target = "out.ico", .group = 1, .result = 1, .effect = Effect::kIcoFile, .images = 3},
    {.label = "IcoWithoutDot", .fixture = "ico/palette4.ico", .name = "Appico", .mode = 0,
     .target = "out.ico", .group = 1, .result = 1, .effect = Effect::kIcoFile, .images = 1},
    {.label = "MixedCaseExe", .fixture = "module/one-group-x64.exe", .name = "Tool.Exe", .mode = 0,
     .target = "out.ico", .group = 1, .result = 1, .effect = Effect::kIcoFile, .images = 3,
     .firstImage = "module/images/a.bin"},
    {.label = "ExeWithoutDot", .fixture = "module/one-group-x64.exe", .name = "toolexe", .mode = 0,
     .target = "out.ico", .group = 1, .result = 1, .effect = Effect::kIcoFile, .images = 3,
     .firstImage = "module/images/a.bin"},
    // .ico sources: one group, counted even when the file cannot be read.
    {.label = "IcoToIco", .fixture = "ico/modern-im.ico", .mode = 0, .target = "out.ico",
     .group = 1, .result = 1, .effect = Effect::kIcoFile, .images = 3},
    {.label = "IcoGroupZeroMeansOne", .fixture = "ico/rgba32.ico", .mode = 0, .target = "out.ico",
     .group = 0, .result = 1, .effect = Effect::kIcoFile, .images = 3},
    {.label = "IcoGroupMinusThreeMeansOne", .fixture = "ico/rgba32.ico", .mode = 0,
     .target = "out.ico", .group = -3, .result = 1, .effect = Effect::kIcoFile, .images = 3},
    {.label = "IcoGroupTwo", .fixture = "ico/rgba32.ico", .mode = 0, .target = "out.ico",
     .group = 2, .failure = Cause::kNoSuchGroup},
    {.label = "MissingIco", .fixture = "", .name = "missing.ico", .mode = 0, .target = "out.ico",
     .group = 1, .result = 1, .failure = Cause::kNotFound},
    {.label = "IcoThatIsNoIcon", .fixture = "", .name = "text.ico", .mode = 0, .target = "out.ico",
     .group = 1, .result = 1, .failure = Cause::kBadSignature},
    {.label = "IcoCountZero", .fixture = "", .name = "empty.ico", .mode = 0, .target = "out.ico",
     .group = 1, .result = 1, .effect = Effect::kIcoFile},
    {.label = "IcoToBmp", .fixture = "ico/palette4.ico", .mode = 0, .target = "out.BMP",
     .group = 1, .result = 1, .effect = Effect::kBmpFile},
    {.label = "IcoToPng", .fixture = "ico/rgba32.ico", .mode = 0, .target = "out.png", .group = 1,
     .result = 1, .failure = Cause::kUnknownTargetKind},
    {.label = "IcoPngFirstToBmp", .fixture = "ico/modern-im.ico", .mode = 0, .target = "out.bmp",
     .group = 1, .result = 1, .failure = Cause::kNotWritableAsBmp},
    {.label = "IcoIntoMissingFolder", .fixture = "ico/rgba32.ico", .mode = 0,
     .target = "no-such-folder/out.ico", .group = 1, .result = 1, .failure = Cause::kCannotCreate},
    {.label = "IcoCountZeroToBmp", .fixture = "", .name = "empty.ico", .mode = 0,
     .target = "out.bmp", .group = 1, .result = 1, .failure = Cause::kNoImages},
    // Modules: the result is the number of icon groups whenever the group exists.
    {.label = "ModuleThirdOfThree", .fixture = "module/three-groups-x64.dll", .mode = 0,
     .target = "out.ico", .group = 3, .result = 3, .effect = Effect::kIcoFile, .images = 1,
     .firstImage = "module/images/b.bin"},
    {.label = "ModuleFirstOfThree", .fixture = "module/three-groups-x64.dll", .mode = 0,
     .target = "out.ico", .group = 1, .result = 3, .effect = Effect::kIcoFile, .images = 1,
     .firstImage = "module/images/c.bin"},
    {.label = "ModuleFourthOfThree", .fixture = "module/three-groups-x64.dll", .mode = 0,
     .target = "out.ico", .group = 4, .failure = Cause::kNoSuchGroup},
    {.label = "X86ModuleToBmp", .fixture = "module/three-groups-x86.dll", .mode = 0,
     .target = "out.bmp", .group = 2, .result = 3, .effect = Effect::kBmpFile,
     .firstImage = "module/images/a.bin"},
    {.label = "NeIconLibrary", .fixture = "module/library.icl", .mode = 0, .target = "out.ico",
     .group = 1, .result = 3, .effect = Effect::kIcoFile, .images = 2,
     .firstImage = "module/images/a.bin"},
    {.label = "ModuleWithoutIconGroups", .fixture = "module/no-icon-x64.dll", .mode = 0,
     .target = "out.ico", .group = 1, .failure = Cause::kNoIconGroups},
#ifndef _WIN32
    // A directory that cannot be read is the module's fault, not a want of
    // icons. (Windows' loader, which reads modules there, follows such a
    // directory its own way.)
    {.label = "ModuleWhoseDirectoryLoops", .fixture = "module/broken/looping-directory-x64.dll",
     .mode = 0, .target = "out.ico", .group = 1, .failure = Cause::kDirectoryLoop},
#endif
    {.label = "TextFileAsModule", .fixture = "", .name = "text.dll", .mode = 0,
     .target = "out.ico", .group = 1, .failure = Cause::kBadSignature},
    {.label = "MissingModule", .fixture = "", .name = "missing.exe", .mode = 0,
     .target = "out.ico", .group = 1, .failure = Cause::kNotFound},
    {.label = "ModuleGroupCannotBeRead", .fixture = "module/missing-icon-x64.dll", .mode = 0,
     .target = "out.ico", .group = 1, .result = 1, .failure = Cause::kNoSuchResource},
    {.label = "ModuleEmptyGroupToIco", .fixture = "module/empty-group-x64.dll", .mode = 0,
     .target = "out.ico", .group = 1, .result = 1, .effect = Effect::kIcoFile},
    {.label = "ModuleEmptyGroupToBmp", .fixture = "module/empty-group-x64.dll", .mode = 0,
     .target = "out.bmp", .group = 1, .result = 1, .failure = Cause::kNoImages},
    {.label = "ModuleToUnknownTarget", .fixture = "module/three-groups-x64.dll", .mode = 0,
     .target = "out.txt", .group = 2, .result = 3, .failure = Cause::kUnknownTargetKind},
    // Mode 1 and every mode but 0 fill the clipboard with the first image.
    {.label = "ModeOneIco", .fixture = "ico/rgba32.ico", .mode = 1, .target = "ignored.ico",
     .group = 1, .result = 1, .effect = Effect::kClipboard},
    {.label = "ModeFive", .fixture = "module/one-group-x64.dll", .mode = 5, .target = "",
     .group = 1, .result = 1, .effect = Effect::kClipboard, .firstImage = "module/images/a.bin"},
    {.label = "ModeMinusOne", .fixture = "module/three-groups-x64.dll", .mode = -1, .target = "",
     .group = 2, .result = 3, .effect = Effect::kClipboard, .firstImage = "module/images/a.bin"},
    {.label = "OmittedMode", .fixture = "ico/palette4.ico", .result = 1,
     .effect = Effect::kClipboard},
    {.label = "ModeOneGroupBeyond", .fixture = "module/three-groups-x64.dll", .mode = 1,
     .target = "", .group = 4, .failure = Cause::kNoSuchGroup},
    {.label = "ModeOnePngFirst", .fixture = "module/png-group-x64.dll", .mode = 1, .target = "",
     .group = 1, .result = 1, .failure = Cause::kNotWritableAsBmp},
    {.label = "ModeOneEmptyGroup", .fixture = "module/empty-group-x64.dll", .mode = 1,
     .target = "", .group = 1, .result = 1, .failure = Cause::kNoImages},
    {.label = "ModeOneUnreadableIco", .fixture = "", .name = "text.ico", .mode = 1, .target = "",
     .group = 1, .result = 1, .failure = Cause::kBadSignature},
};
// clang-format on

void PrintTo(const Case& c, std::ostream* out) { *out << c.label; }

// Parameterised over kCases; each instance runs ResultAndEffect on one Case.
class ExtractFileIconTable : public ::testing::TestWithParam<Case> {};

// The source in the scratch folder, or the fixture itself.
std::string PlaceSource(const Case& c, const std::string& folder) {
  // With no fixture, only text.* and empty.ico are written, so names such as missing.ico and
  // missing.exe stay absent and give kNotFound.
  const std::string name = c.name;
  if (c.fixture[0] == '\0') {
    std::string path = JoinPath(folder, name);
    if (name == "text.ico" || name == "text.dll") testing::WriteFileBytes(path, NotAnIcon());
    // A six-byte icon directory with reserved 0, type 1 and an image count of 0, so the file reads
    // as a valid icon holding no images.
    if (name == "empty.ico") testing::WriteFileBytes(path, {0, 0, 1, 0, 0, 0});
    return path;
  }
  // Without a name the fixture is used in place, so the scratch folder holds nothing before the
  // call.
  if (name.empty()) return FixturePath(c.fixture);
  std::string path = JoinPath(folder, name);
  // Copying under a new name lets cases test how the source's kind is taken from the last three
  // letters of its path.
  testing::WriteFileBytes(path, testing::ReadFileBytes(FixturePath(c.fixture)));
  return path;
}

// Picks the overload by the first omitted argument; only the full form receives the report.
int32_t Call(platform::Platform& system, const Case& c, const std::string& source,
             const std::string& target, ExtractionReport* report) {
  // A missing mode calls with the source alone, even when the case also sets a target or group.
  if (!c.mode) return ExtractFileIcon(system, source.c_str());
  if (!c.target) return ExtractFileIcon(system, source.c_str(), *c.mode);
  if (!c.group) return ExtractFileIcon(system, source.c_str(), *c.mode, target.c_str());
  return ExtractFileIcon(system, source.c_str(), *c.mode, target.c_str(), *c.group, report);
}

// Returns null when the file cannot be read as an .ico, so callers test the pointer before using
// it.
IconImageSetPtr ReadIcoAt(const std::string& path) {
  platform::Result<IconImageSetPtr> read =
      ReadIcoFile(platform::PathSource(platform::SystemPlatform(), path));
  return read ? std::move(*read) : nullptr;
}

// A named fixture wins; otherwise the first image is read from the .ico source. An unreadable or
// empty source yields no bytes.
Bytes ExpectedFirstImage(const Case& c, const std::string& source) {
  if (c.firstImage[0] != '\0') return testing::ReadFileBytes(FixturePath(c.firstImage));
  IconImageSetPtr set = ReadIcoAt(source);
  if (!set || set->imageCount == 0) return {};
  const IconImage& first = set->images[0];
  return Bytes(first.bits.data(), first.bits.data() + first.byteCount);
}

// Reads the height at offset 8 as signed and halves it, so 64 becomes 32 and -32 would become -16.
Bytes WithHalvedHeight(Bytes image) {
  testing::PutLe32(image, 8,
                   static_cast<uint32_t>(static_cast<int32_t>(testing::Le32At(image, 8)) / 2));
  return image;
}

TEST_P(ExtractFileIconTable, ResultAndEffect) {
  const Case& c = GetParam();
  const std::string folder = testing::ScratchDir();
  const std::string source = PlaceSource(c, folder);
  // Taken after the source is placed, so only a written target may be added by the call.
  const std::vector<std::string> before = testing::FolderEntries(folder);
  const std::string targetName = c.target.value_or("");
  // An empty or omitted target stays an empty string instead of becoming the scratch folder's own
  // path.
  const std::string target = targetName.empty() ? "" : JoinPath(folder, targetName);

  testing::ClipboardRecorder recorder;
  ExtractionReport report;
  // The call goes through the recorder's platform, which counts source opens and records clipboard
  // use.
  EXPECT_EQ(Call(recorder.platform(), c, source, target, &report), c.result);

  // The report is filled only by the full call, so these checks run only when the case gives a
  // group.
  if (c.group) {
    EXPECT_EQ(report.failure.has_value(), c.failure.has_value());
    if (c.failure && report.failure) {
      EXPECT_EQ(report.failure->kind, *c.failure);
    }
    // Holds for failures too: MissingIco returns 1 and reports 1 group.
    EXPECT_EQ(report.groupCount, c.result);
    EXPECT_EQ(report.targetWritten, c.effect == Effect::kIcoFile || c.effect == Effect::kBmpFile);
    EXPECT_EQ(report.clipboardFilled, c.effect == Effect::kClipboard);
  }
  // An invalid argument must be caught before the source is opened at all.
  if (c.failure == Cause::kInvalidArgument) {
    EXPECT_EQ(recorder.opens(), 0) << "the source was opened";
  }

  std::vector<std::string> expectedEntries = before;
  // Only file effects add the target. A target given in a clipboard mode, such as ignored.ico,
  // must not appear.
  if (c.effect == Effect::kIcoFile || c.effect == Effect::kBmpFile) {
    expectedEntries.push_back(c.target.value());
    std::sort(expectedEntries.begin(), expectedEntries.end());
  }
  // Failed writes such as IcoToPng or IcoPngFirstToBmp must leave no partial or temporary file.
  EXPECT_EQ(testing::FolderEntries(folder), expectedEntries) << "files left behind";
  if (testing::FileExists(source)) {
    // The source must be released after the call, whatever the outcome.
    EXPECT_FALSE(testing::HeldOpenHere(source)) << "the source is still open";
  }

  if (c.effect == Effect::kClipboard) {
    EXPECT_EQ(recorder.blocksTaken, 1);
    // The block is the first image with its height field halved. For .ico sources that image is
    // read back from the source itself.
    EXPECT_EQ(recorder.content, WithHalvedHeight(ExpectedFirstImage(c, source)));
    EXPECT_FALSE(recorder.isOpen);
  } else {
    // Cases without a clipboard effect, failures included, never open the clipboard.
    EXPECT_EQ(recorder.openings, 0) << "the clipboard was touched";
  }

  if (c.effect == Effect::kIcoFile) {
    IconImageSetPtr written = ReadIcoAt(target);
    ASSERT_TRUE(written);
    ASSERT_EQ(written->imageCount, c.images);
    if (c.images > 0) {
      Bytes first(written->images[0].bits.data(),
                  written->images[0].bits.data() + written->images[0].byteCount);
      Bytes expected = ExpectedFirstImage(c, source);
      // Offset 20 of a BITMAPINFOHEADER is biSizeImage, which the written .ico holds as 0. A first
      // byte of 0x89 starts a PNG signature, whose bytes stay as they are, and the size guard
      // keeps the write in range.
      if (expected.size() >= 24 && expected[0] != 0x89) testing::PutLe32(expected, 20, 0);
      EXPECT_EQ(first, expected);
    }
  }
  if (c.effect == Effect::kBmpFile) {
    const Bytes bmp = testing::ReadFileBytes(target);
    const Bytes image = WithHalvedHeight(ExpectedFirstImage(c, source));
    ASSERT_GE(bmp.size(), 54U);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(testing::Le32At(bmp, 2), bmp.size());
    // Header, colour table and XOR rows as the image holds them; no AND rows.
    EXPECT_LT(bmp.size(), 14 + image.size());
    EXPECT_TRUE(std::equal(bmp.begin() + 14, bmp.end(), image.begin()));
  }
}

// Each instance is named by its label, so labels must be unique valid test names.
INSTANTIATE_TEST_SUITE_P(Cases, ExtractFileIconTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& tested) {
                           return std::string(tested.param.label);
                         });

TEST(ExtractFileIcon, TargetEqualToTheSourceIsRewrittenFromMemory) {
  const std::string path = JoinPath(testing::ScratchDir(), "same.ico");
  const Bytes original = testing::ReadFileBytes(FixturePath("ico/rgba32.ico"));
  testing::WriteFileBytes(path, original);
  ExtractionReport report;
  // Source and target are the same path, and the call must still report one group and a written
  // target.
  EXPECT_EQ(ExtractFileIcon(path.c_str(), 0, path.c_str(), 1, &report), 1);
  EXPECT_TRUE(report.targetWritten);
  IconImageSetPtr before = ReadIcoAt(FixturePath("ico/rgba32.ico"));
  IconImageSetPtr after = ReadIcoAt(path);
  ASSERT_TRUE(before && after);
  ASSERT_EQ(after->imageCount, before->imageCount);
  for (uint32_t i = 0; i < after->imageCount; ++i) {
    // Equal sizes per image show no image was lost or cut while the file was being replaced.
    ASSERT_EQ(after->images[i].byteCount, before->images[i].byteCount);
    // biSizeImage apart, the images are those of the original.
    EXPECT_EQ(0, std::memcmp(after->images[i].bits.data() + 24, before->images[i].bits.data() + 24,
                             before->images[i].byteCount - 24));
  }
}

TEST(ExtractFileIcon, ClipboardFailureLeavesTheResultAndSaysSo) {
  testing::ClipboardRecorder recorder;
  recorder.refuseBlock = true;
  const std::string source = FixturePath("module/three-groups-x64.dll");
  ExtractionReport report;
  // The group read succeeds, so the result stays 3 even though the clipboard refuses the block.
  EXPECT_EQ(ExtractFileIcon(recorder.platform(), source.c_str(), 1, "", 2, &report), 3);
  EXPECT_FALSE(report.clipboardFilled);
  ASSERT_TRUE(report.failure);
  EXPECT_EQ(report.failure->kind, platform::FailureKind::kClipboardUnavailable);
  // failedPart pins the failure on the clipboard step rather than on reading the source.
  EXPECT_EQ(report.failedPart, FailedPart::kClipboard);
  EXPECT_FALSE(recorder.isOpen);
}

TEST(ExtractFileIcon, GroupBeyondTellsHowManyThereAre) {
  const std::string source = FixturePath("module/three-groups-x64.dll");
  ExtractionReport report;
  // Group 7 of 3 returns 0, yet the report still carries the module's real count.
  EXPECT_EQ(ExtractFileIcon(source.c_str(), 0, "unused.ico", 7, &report), 0);
  EXPECT_EQ(report.groupsInSource, 3);
}

}  // namespace
}  // namespace tesvarov::iconengine
