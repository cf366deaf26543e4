/*
 * Checks reading a module's version resource for a given user language, and the conversion of
 * UTF-16 text to UTF-8. VersionOf opens a fixture as data and reads its version; any failure is a
 * test failure. Cases cover choosing a string table by language and falling back when no table
 * matches, a 16-bit NE module, and modules with no version resource. They also cover the listing,
 * which reads the version only when asked.
 */
#include "iconengine/version_info.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "iconengine/icon_group_listing.h"
#include "iconengine/utf8_text.h"
#include "platform/platform.h"
#include "platform/source.h"
#include "tests/support/test_paths.h"

namespace tesvarov::iconengine {
namespace {

std::string Fixture(const std::string& name) { return testing::FixturePath("module/" + name); }

// The module's version as a user of `language` is shown it; the read must
// succeed.
std::optional<VersionInfo> VersionOf(const std::string& module, uint16_t language) {
  platform::Result<platform::ModuleHandle> opened =
      platform::SystemPlatform().OpenModuleAsData(Fixture(module).c_str());
  EXPECT_TRUE(opened.ok()) << module;
  if (!opened) return std::nullopt;
  platform::Result<std::optional<VersionInfo>> read = ReadVersionInfo(**opened, language);
  EXPECT_TRUE(read.ok()) << module;
  // A successful read with no version resource also gives nullopt, so callers that need a value
  // assert on it.
  return read ? *read : std::nullopt;
}

TEST(VersionInfoTest, TheUsersLanguagePicksTheTable) {
  struct Case {
    uint16_t language;
    const char* table;
    const char* description;
  };
  // Each table name is the language and code page in hex. A language without its own table here
  // takes one of the same primary language, and failing that the first table, as for French.
  const Case cases[] = {
      {0x0409, "040904b0", "Icon viewer for tests"},
      {0x0407, "040704b0", "Symbolbetrachter f\xC3\xBCr Tests"},
      {0x0C07, "040704b0", "Symbolbetrachter f\xC3\xBCr Tests"},  // Austrian German
      {0x0804, "080404b0",
       "\xE6\xB5\x8B\xE8\xAF\x95\xE7\x94\xA8\xE5\x9B\xBE\xE6\xA0\x87\xE6\x9F\xA5"
       "\xE7\x9C\x8B\xE5\x99\xA8"},
      {0x0809, "040904b0", "Icon viewer for tests"},              // British English
      {0x040C, "040704b0", "Symbolbetrachter f\xC3\xBCr Tests"},  // French: the first
  };
  for (const char* arch : {"x86", "x64"}) {
    for (const Case& c : cases) {
      const std::optional<VersionInfo> version =
          VersionOf(std::string("versioned-") + arch + ".dll", c.language);
      ASSERT_TRUE(version) << arch;
      EXPECT_EQ(version->table, c.table) << arch << " " << c.language;
      EXPECT_EQ(version->fileDescription, c.description) << arch << " " << c.language;
      EXPECT_EQ(version->DisplayName(), c.description) << arch << " " << c.language;
      EXPECT_EQ(version->fileVersion, "1.2.3.4");
      ASSERT_TRUE(version->fixedFileVersion && version->fixedProductVersion);
      EXPECT_EQ(VersionText(*version->fixedFileVersion), "1.2.3.4");
      EXPECT_EQ(VersionText(*version->fixedProductVersion), "5.6.7.8");
    }
  }
}

TEST(VersionInfoTest, FallbacksSixteenBitAndMissingResources) {
  const std::optional<VersionInfo> fallback = VersionOf("version-fallback-x64.dll", 0x040C);
  ASSERT_TRUE(fallback);
  // French has no table in this module, and 040904e4 is chosen.
  EXPECT_EQ(fallback->table, "040904e4");
  EXPECT_EQ(fallback->fileDescription, "Fallback viewer");

  const std::optional<VersionInfo> productOnly = VersionOf("version-product-only-x86.dll", 0x0409);
  ASSERT_TRUE(productOnly);
  EXPECT_EQ(productOnly->table, "041104b0");
  EXPECT_EQ(productOnly->fileDescription, std::nullopt);
  EXPECT_EQ(productOnly->companyName, std::nullopt);
  // Without a file description, DisplayName falls back to another string of the table.
  EXPECT_EQ(productOnly->DisplayName(), "Product only");
  EXPECT_EQ(productOnly->productVersion, "3.1");

  const std::optional<VersionInfo> sixteenBit = VersionOf("versioned-library.icl", 0x0409);
  ASSERT_TRUE(sixteenBit);
  // The NE table name keeps its stored capitals, and its strings come back as UTF-8.
  EXPECT_EQ(sixteenBit->table, "040904E4");
  EXPECT_EQ(sixteenBit->fileDescription, "Caf\xC3\xA9 icon library");
  EXPECT_EQ(sixteenBit->companyName, "Tesvarov");
  ASSERT_TRUE(sixteenBit->fixedFileVersion);
  EXPECT_EQ(VersionText(*sixteenBit->fixedFileVersion), "4.3.2.1");

  // No version resource at all, in a module with other resources and in
  // one whose NE table has none of that type.
  for (const char* module : {"one-group-x64.dll", "library.icl"}) {
    platform::Result<platform::ModuleHandle> opened =
        platform::SystemPlatform().OpenModuleAsData(Fixture(module).c_str());
    ASSERT_TRUE(opened.ok()) << module;
    platform::Result<std::optional<VersionInfo>> read = ReadVersionInfo(**opened, 0x0409);
    ASSERT_TRUE(read.ok()) << module;
    // A missing version resource is a successful read of an empty optional, not a failure.
    EXPECT_FALSE(read->has_value()) << module;
  }
}

TEST(VersionInfoTest, ListingReadsTheVersionOnlyWhenAsked) {
  const platform::PathSource source(platform::SystemPlatform(), Fixture("versioned-x64.dll"));
  ListingOptions options;
  // With default options the listing reads no version.
  EXPECT_FALSE(ListIconGroups(source, options).version);
  options.readVersion = true;
  const IconGroupListing listing = ListIconGroups(source, options);
  ASSERT_FALSE(listing.failure);
  ASSERT_TRUE(listing.version);
  // versionFailure stays empty when the version read succeeds.
  EXPECT_FALSE(listing.versionFailure);
  EXPECT_TRUE(listing.version->fileDescription);
  EXPECT_EQ(listing.groups.size(), 1u);
}

TEST(Utf8TextTest, ConvertsPairsAndReplacesLoneSurrogates) {
  EXPECT_EQ(Utf8FromUtf16(u"A\u00e9\u6d4b"), "A\xC3\xA9\xE6\xB5\x8B");
  // A code point beyond 16 bits arrives as a surrogate pair and becomes one four-byte sequence.
  EXPECT_EQ(Utf8FromUtf16(u"\U0001F600"), "\xF0\x9F\x98\x80");
  const char16_t lone[] = {0xD800, u'x', 0xDC00, 0};
  // Each unpaired surrogate, high or low, becomes the three-byte replacement character, and the x
  // between them is kept.
  EXPECT_EQ(Utf8FromUtf16(lone), "\xEF\xBF\xBDx\xEF\xBF\xBD");
}

}  // namespace
}  // namespace tesvarov::iconengine
