/*
 * Checks reading one icon group from a module into an image set, across x86, x64, executable,
 * ARM64 and NE library fixtures. Each read goes through a path source on the system platform. Read
 * turns a failure into a null set, and WhyNot returns the failure kind of a read that must fail.
 * Images are compared byte for byte with separate fixture files, in the group's entry order. The
 * resource language follows the user's locale, which ScopedUserLocale sets for a test's length and
 * then restores.
 */
#include "iconengine/module_icon_group_reader.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "formats/modules/user_languages.h"
#include "platform/platform.h"
#include "platform/source.h"
#include "tests/support/file_bytes.h"
#include "tests/support/system_text.h"
#include "tests/support/test_paths.h"

namespace tesvarov::iconengine {
namespace {

using platform::ResourceName;
using testing::Bytes;

std::string Fixture(const std::string& name) { return testing::FixturePath("module/" + name); }

Bytes Image(const std::string& name) {
  return testing::ReadFileBytes(Fixture("images/" + name + ".bin"));
}

platform::Result<IconImageSetPtr> ReadAt(const std::string& path, const ResourceName* name) {
  return ReadModuleIconGroup(platform::PathSource(platform::SystemPlatform(), path), name);
}

IconImageSetPtr Read(const std::string& module, const ResourceName& name) {
  platform::Result<IconImageSetPtr> read = ReadAt(Fixture(module), &name);
  return read ? std::move(*read) : nullptr;
}

// Why the read fails; it must.
platform::FailureKind WhyNot(const std::string& path, const ResourceName* name) {
  const platform::Result<IconImageSetPtr> read = ReadAt(path, name);
  EXPECT_FALSE(read.ok()) << path;
  // If the read unexpectedly succeeds, the EXPECT fails and a default FailureKind goes back for
  // the caller's comparison.
  return read ? platform::FailureKind{} : read.failure().kind;
}

// The set's images, in order, equal the named fixture images byte for byte.
void ExpectImages(const IconImageSet& set, const std::vector<std::string>& images) {
  ASSERT_EQ(set.imageCount, images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    const Bytes expected = Image(images[i]);
    const IconImage& image = set.images[i];
    ASSERT_EQ(image.byteCount, expected.size()) << images[i];
    // The size is asserted first, so memcmp never reads past either buffer.
    EXPECT_EQ(0, std::memcmp(image.bits.data(), expected.data(), expected.size())) << images[i];
  }
}

class ModuleIconGroupReader : public ::testing::TestWithParam<std::string> {
 protected:
  std::string Module(const std::string& stem) const { return stem + "-" + GetParam() + ".dll"; }
};

TEST_P(ModuleIconGroupReader, ReadsEveryImageOfTheGroupInEntryOrder) {
  IconImageSetPtr set = Read(Module("one-group"), ResourceName::FromId(1));
  ASSERT_TRUE(set);
  ExpectImages(*set, {"a", "b", "c"});
  // moduleFileName holds the path exactly as given to the source, and icoFileName stays empty for
  // a module.
  EXPECT_STREQ(set->moduleFileName, Fixture(Module("one-group")).c_str());
  EXPECT_STREQ(set->icoFileName, "");
  EXPECT_EQ(set->images[0].width, 32);
  EXPECT_EQ(set->images[0].bitsPerPixel, 4U);
  EXPECT_EQ(set->images[2].height, 48);
  EXPECT_TRUE(set->images[2].isComplete);
}

TEST_P(ModuleIconGroupReader, TextAndIntegerNamesAreReadAlike) {
  const struct {
    ResourceName name;
    const char* image;
  } cases[] = {{ResourceName::FromText("ALPHA"), "c"},
               {ResourceName::FromText("alpha"), "c"},  // as Windows: case does not matter
               {ResourceName::FromText("Zeta"), "a"},
               {ResourceName::FromId(4), "b"},
               {ResourceName::FromText("#4"), "b"}};  // FindResourceA's spelling of 4
  for (const auto& c : cases) {
    // The trace shows the id for integer names and the text otherwise.
    SCOPED_TRACE(c.name.isInteger ? std::to_string(c.name.id) : c.name.text);
    IconImageSetPtr set = Read(Module("three-groups"), c.name);
    ASSERT_TRUE(set);
    ExpectImages(*set, {c.image});
  }
}

TEST_P(ModuleIconGroupReader, TextNameBeyondAsciiIsFoundWhateverItsCase) {
  for (const char* utf8 : {"\xC3\x84PFEL", "\xC3\xA4pfel"}) {  // ÄPFEL, äpfel
    SCOPED_TRACE(utf8);
    const std::string text = testing::SystemTextFromUtf8(utf8);
    IconImageSetPtr set = Read(Module("latin-name"), ResourceName::FromText(text.c_str()));
    ASSERT_TRUE(set);
    ExpectImages(*set, {"a"});
  }
}

TEST_P(ModuleIconGroupReader, UnknownGroupsYieldNoSet) {
  const std::string threeGroups = Fixture(Module("three-groups"));
  for (const ResourceName& name :
       {ResourceName::FromText("BETA"), ResourceName::FromId(5), ResourceName::FromText("ALPH"),
        ResourceName::FromText("#99999")}) {
    EXPECT_EQ(WhyNot(threeGroups, &name), platform::FailureKind::kNoSuchResource);
  }
  // A null name fails with kNoSuchGroup, unlike an unknown name.
  EXPECT_EQ(WhyNot(threeGroups, nullptr), platform::FailureKind::kNoSuchGroup);
  const ResourceName one = ResourceName::FromId(1);
  // A module with no resources at all fails with kNoResources.
  EXPECT_EQ(WhyNot(Fixture(Module("no-icon")), &one), platform::FailureKind::kNoResources);
}

TEST_P(ModuleIconGroupReader, GroupWithoutEntriesYieldsAnEmptySet) {
  IconImageSetPtr set = Read(Module("empty-group"), ResourceName::FromId(1));
  ASSERT_TRUE(set);
  // A group without entries is a success with zero images, not a failure.
  EXPECT_EQ(set->imageCount, 0U);
}

TEST_P(ModuleIconGroupReader, IconNamedTwiceGivesTwoImagesWithTheSameBytes) {
  IconImageSetPtr set = Read(Module("twice-named"), ResourceName::FromId(1));
  ASSERT_TRUE(set);
  ExpectImages(*set, {"a", "a"});
  // The same icon named twice is copied into two separate buffers, so the images share no bytes.
  EXPECT_NE(set->images[0].bits.data(), set->images[1].bits.data());
}

TEST_P(ModuleIconGroupReader, MissingIconFailsTheWholeGroup) {
  const ResourceName one = ResourceName::FromId(1);
  // One missing icon fails the whole read rather than giving a set with a gap.
  EXPECT_EQ(WhyNot(Fixture(Module("missing-icon")), &one), platform::FailureKind::kNoSuchResource);
}

TEST_P(ModuleIconGroupReader, IconResourceSizeWinsOverTheEntryByteCount) {
  IconImageSetPtr set = Read(Module("byte-count-mismatch"), ResourceName::FromId(1));
  ASSERT_TRUE(set);
  // The group entries state byte counts that differ from the icon resources, and the images come
  // out at the resources' sizes.
  ExpectImages(*set, {"a", "b"});
}

TEST_P(ModuleIconGroupReader, PngImageIsKeptAsStored) {
  IconImageSetPtr set = Read(Module("png-group"), ResourceName::FromId(1));
  ASSERT_TRUE(set);
  ExpectImages(*set, {"png256", "a"});
  // The PNG image keeps its stored bytes and takes its size from them.
  EXPECT_TRUE(set->images[0].isPng);
  EXPECT_EQ(set->images[0].width, 256);
  EXPECT_EQ(set->images[0].height, 256);
  EXPECT_FALSE(set->images[1].isPng);
}

// The user's locale for the test's length: the environment's locale
// settings on Linux, the thread's locale on Windows, as the loader reads them.
class ScopedUserLocale {
 public:
  ScopedUserLocale(const char* posixName, uint16_t language) {
#ifdef _WIN32
    (void)posixName;
    // The current thread locale is saved before the change so the destructor can put it back.
    previous_ = GetThreadLocale();
    SetThreadLocale(MAKELCID(language, SORT_DEFAULT));
#else
    (void)language;
    // A later setenv may invalidate getenv's pointer, so the value is copied into previous_ before
    // LC_ALL changes.
    const char* previous = std::getenv("LC_ALL");
    hadPrevious_ = previous != nullptr;
    if (hadPrevious_) previous_ = previous;
    // Overwrite flag 1 replaces any existing LC_ALL, and the environment is process-wide until the
    // destructor restores it.
    setenv("LC_ALL", posixName, 1);
#endif
  }
  ~ScopedUserLocale() {
#ifdef _WIN32
    SetThreadLocale(previous_);
#else
    // If LC_ALL was unset before, it is removed again rather than left with some value.
    if (hadPrevious_) {
      setenv("LC_ALL", previous_.c_str(), 1);
    } else {
      unsetenv("LC_ALL");
    }
#endif
  }
  // Copying is deleted so only one object restores the saved locale.
  ScopedUserLocale(const ScopedUserLocale&) = delete;
  ScopedUserLocale& operator=(const ScopedUserLocale&) = delete;

 private:
#ifdef _WIN32
  LCID previous_ = 0;
#else
  bool hadPrevious_ = false;
  std::string previous_;
#endif
};

// What FindResourceA picks for a US English user: neutral first, then US
// English, else the first language stored.
TEST_P(ModuleIconGroupReader, LanguageIsChosenAsTheWindowsLoaderDoes) {
  const struct {
    uint16_t group;
    const char* image;
  } cases[] = {{1, "a"},   // German and French: German, stored first
               {2, "c"},   // German and US English: US English
               {3, "d"}};  // neutral and US English: neutral
  // This test's cases assume a US English user; on Linux the locale name sets it, and on Windows
  // the language number does.
  ScopedUserLocale locale("en_US.UTF-8", 0x0409);
  for (const auto& c : cases) {
    IconImageSetPtr set = Read(Module("two-languages"), ResourceName::FromId(c.group));
    ASSERT_TRUE(set) << c.group;
    ExpectImages(*set, {c.image});
  }
}

// On Linux the user's language comes with its neutral form (Chinese
// without a country); a thread's locale on Windows does not.
#ifdef _WIN32
constexpr const char* kNeutralChinese = "c";
#else
constexpr const char* kNeutralChinese = "a";
#endif

TEST_P(ModuleIconGroupReader, LanguageFollowsTheUsersLocale) {
  const struct {
    const char* posixName;
    uint16_t language;
    // The images array is indexed by group - 1.
    const char* images[3];  // of groups 1, 2 and 3
  } cases[] = {
      {"zh_CN.UTF-8", 0x0804, {"a", kNeutralChinese, "b"}},  // Chinese, else the first
      {"en_US.UTF-8", 0x0409, {"c", "c", "b"}},              // US English, else the first stored
      {"en_GB.UTF-8", 0x0809, {"c", "c", "a"}},              // British, else US English
      {"de_DE.UTF-8", 0x0407, {"c", "c", "b"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.posixName);
    // Each case's locale is restored at the end of its iteration, before the next case sets its
    // own.
    ScopedUserLocale locale(c.posixName, c.language);
    for (uint16_t group = 1; group <= 3; ++group) {
      IconImageSetPtr set = Read(Module("user-language"), ResourceName::FromId(group));
      ASSERT_TRUE(set) << group;
      ExpectImages(*set, {c.images[group - 1]});
    }
  }
}

TEST(ResourceLanguages, LocaleNamesGiveWindowsLanguages) {
  // Codeset and modifier suffixes do not change the language, as with "zh_TW.Big5" and
  // "de_AT@euro". A bare "de" gives the same language as the de_DE case above. C, POSIX, C.UTF-8,
  // an empty name and an unknown name give no language.
  const struct {
    const char* name;
    std::optional<uint16_t> language;
  } cases[] = {
      {"zh_CN.UTF-8", 0x0804}, {"zh_TW.Big5", 0x0404},  {"en_US", 0x0409},
      {"en_GB.UTF-8", 0x0809}, {"de_AT@euro", 0x0C07},  {"de", 0x0407},
      {"fr_FR.UTF-8", 0x040C}, {"pt_BR", 0x0416},       {"ja_JP.eucJP", 0x0411},
      {"C", std::nullopt},     {"POSIX", std::nullopt}, {"C.UTF-8", std::nullopt},
      {"", std::nullopt},      {"xx_YY", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::modulefile::LanguageOfLocaleName(c.name), c.language) << c.name;
  }
}

TEST_P(ModuleIconGroupReader, ShortGroupGivesTheEntriesItHoldsWhole) {
  IconImageSetPtr set = Read(Module("short-group"), ResourceName::FromId(1));
  ASSERT_TRUE(set);
  // Only the entries that the truncated group data holds whole are read.
  ExpectImages(*set, {"a", "b"});
}

INSTANTIATE_TEST_SUITE_P(Machines, ModuleIconGroupReader, ::testing::Values("x86", "x64"));

TEST(ModuleIconGroupReaderOtherFormats, ExeAndArm64ModulesAreRead) {
  for (const char* module : {"one-group-x86.exe", "one-group-x64.exe", "one-group-arm64.dll"}) {
    IconImageSetPtr set = Read(module, ResourceName::FromId(1));
    ASSERT_TRUE(set) << module;
    // All three formats hold the same three images in the same order.
    ExpectImages(*set, {"a", "b", "c"});
  }
}

TEST(ModuleIconGroupReaderOtherFormats, NeLibraryGroupsAreRead) {
  const struct {
    ResourceName name;
    std::vector<std::string> images;
  } cases[] = {{ResourceName::FromText("BIRD"), {"a", "e"}},
               {ResourceName::FromText("bird"), {"a", "e"}},
               {ResourceName::FromId(2), {"b"}},
               {ResourceName::FromId(1), {"d"}}};
  // NE names are also matched whatever their case; identifier 1 holds image d and identifier 2
  // holds image b.
  for (const auto& c : cases) {
    IconImageSetPtr set = Read("library.icl", c.name);
    ASSERT_TRUE(set);
    ExpectImages(*set, c.images);
  }
  const ResourceName three = ResourceName::FromId(3);
  // Identifier 3 is no group in this library.
  EXPECT_EQ(WhyNot(Fixture("library.icl"), &three), platform::FailureKind::kNoSuchResource);
}

// An NE module gives lengths in 512-byte units here. An image is read at its
// group entry's count when that is smaller and holds the whole image (DIB or
// PNG); a count too small to hold it, or larger, leaves the table's length.
TEST(ModuleIconGroupReaderOtherFormats, NeImageAtItsOwnLengthWhereTheGroupSaysSo) {
  const struct {
    std::string image;
    uint32_t length;
    uint16_t group;
  } cases[] = {{"a", 744, 1}, {"png256", 0, 2}, {"b", 1536, 3}, {"e", 512, 4}};
  for (const auto& c : cases) {
    IconImageSetPtr set = Read("aligned-library.icl", ResourceName::FromId(c.group));
    ASSERT_TRUE(set) << c.group;
    ASSERT_EQ(set->imageCount, 1U);
    const Bytes image = Image(c.image);
    // A case length of 0 means the fixture image's own size, as for png256; other lengths are the
    // exact byte counts expected.
    const uint32_t length = c.length != 0 ? c.length : static_cast<uint32_t>(image.size());
    ASSERT_EQ(set->images[0].byteCount, length) << c.group;
    // Only the fixture image's bytes are compared, so where the expected length exceeds them, the
    // bytes after them go unchecked.
    EXPECT_TRUE(std::equal(image.begin(), image.end(), set->images[0].bits.data())) << c.group;
  }
}

// The extraction keeps the module open from counting its groups until the
// group is read, and the reader opens it once more meanwhile.
TEST(ModuleIconGroupReaderOtherFormats, ReadsWhileTheModuleIsOpenElsewhere) {
  for (const char* module : {"one-group-x64.dll", "library.icl"}) {
    const platform::Result<platform::ModuleHandle> open =
        platform::SystemPlatform().OpenModuleAsData(Fixture(module).c_str());
    ASSERT_TRUE(open.ok()) << module;
    const ResourceName name =
        std::string(module) == "library.icl" ? ResourceName::FromId(2) : ResourceName::FromId(1);
    EXPECT_TRUE(Read(module, name)) << module;
  }
}

TEST(ModuleIconGroupReaderOtherFormats, FilesThatAreNoModulesYieldNoSet) {
  const std::string folder = testing::ScratchDir();
  const std::string notModule = testing::JoinPath(folder, "not-a-module.dll");
  // An icon image's bytes under a .dll name fail on the signature, not on the name.
  testing::WriteFileBytes(notModule, Image("a"));
  const ResourceName one = ResourceName::FromId(1);
  EXPECT_EQ(WhyNot(notModule, &one), platform::FailureKind::kBadSignature);
  EXPECT_EQ(WhyNot(testing::JoinPath(folder, "missing.dll"), &one),
            platform::FailureKind::kNotFound);
}

}  // namespace
}  // namespace tesvarov::iconengine
