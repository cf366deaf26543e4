// A module's own name and version and the icon hashes through the C API:
// texts in UTF-8, numbers, nothing for a source without a version resource,
// a broken resource's cause; SHA-256 and difference hashes equal to the
// values hashlib and Pillow's recipe give for the same fixtures (see
// tests/python/test_icon_hashes.py), on Linux through libcrypto and on
// Windows through BCrypt.
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <optional>
#include <string>

#include "tests/capi/capi_handles.h"
#include "tests/support/file_bytes.h"
#include "tests/support/test_paths.h"
#include "tesvarov/tesvarov.h"

namespace tesvarov::testing {
namespace {

// Calls tesvarov_version_text, hands its status back through status, and checks that the failure
// record carries the same status. It gives nullopt when no text came back; otherwise it copies the
// text into a std::string and frees the C string with tesvarov_free, so callers never hold library
// memory. A call that succeeds with no text and a refused call both give nullopt; only the status
// tells them apart.
std::optional<std::string> Text(tesvarov_source* source, tesvarov_version_field field,
                                tesvarov_status* status) {
  char* text = nullptr;
  tesvarov_failure failure{};
  *status = tesvarov_version_text(source, field, &text, &failure);
  // Checked on every call, successes included, so a status that disagrees with its failure record
  // fails whichever test used Text.
  EXPECT_EQ(failure.status, *status);
  if (text == nullptr) return std::nullopt;
  std::string copied = text;
  tesvarov_free(text);
  return copied;
}

// Lowercase hex of a 32-byte digest, two digits per byte and 64 in all; byte 0x0b, for example,
// gives "0b". pair holds the two digits plus the terminator that snprintf writes.
std::string Hex(const uint8_t (&digest)[32]) {
  std::string text;
  char pair[3];
  for (uint8_t byte : digest) {
    (void)std::snprintf(pair, sizeof pair, "%02x", byte);
    text += pair;
  }
  return text;
}

TEST(CApiVersion, TextsAndNumbersOfAVersionedModule) {
  const Opened opened = OpenPath(FixturePath("module/versioned-x64.dll"));
  ASSERT_EQ(opened.status, TESVAROV_OK);
  tesvarov_source* source = opened.source.get();
  // One row of the table: a version field and the UTF-8 text expected for it.
  struct Field {
    tesvarov_version_field field;
    const char* text;
  };
  // The test runs in a US English (or C) locale, as CTest starts it.
  const Field fields[] = {
      {TESVAROV_VERSION_DISPLAY_NAME, "Icon viewer for tests"},
      {TESVAROV_VERSION_FILE_DESCRIPTION, "Icon viewer for tests"},
      {TESVAROV_VERSION_PRODUCT_NAME, "Tesvarov test bench"},
      {TESVAROV_VERSION_COMPANY_NAME, "Tesvarov developers"},
      {TESVAROV_VERSION_FILE_VERSION, "1.2.3.4"},
      {TESVAROV_VERSION_PRODUCT_VERSION, "5.6"},
  };
  for (const Field& field : fields) {
    // Starts at a value other than OK, so the check after the call proves the call set it.
    tesvarov_status status = TESVAROV_INVALID_ARGUMENT;
    // An optional string never equals a C string when empty, so a missing value fails here; the
    // streamed field value names the failing row.
    EXPECT_EQ(Text(source, field.field, &status), field.text) << field.field;
    EXPECT_EQ(status, TESVAROV_OK);
  }
  tesvarov_version_numbers numbers{};
  ASSERT_EQ(tesvarov_version_numbers_of(source, &numbers, nullptr), TESVAROV_OK);
  EXPECT_EQ(numbers.has_version, 1);
  EXPECT_EQ(numbers.has_fixed, 1);
  EXPECT_TRUE(std::equal(numbers.file_version, numbers.file_version + 4,
                         std::begin({uint16_t{1}, uint16_t{2}, uint16_t{3}, uint16_t{4}})));
  EXPECT_TRUE(std::equal(numbers.product_version, numbers.product_version + 4,
                         std::begin({uint16_t{5}, uint16_t{6}, uint16_t{7}, uint16_t{8}})));
  // The fixture's resource is expected to report language 0x409 (US English) and code page 1200
  // (UTF-16).
  EXPECT_EQ(numbers.language, 0x409);
  EXPECT_EQ(numbers.code_page, 1200);

  tesvarov_status status = TESVAROV_OK;
  // A field value of 7 is expected to be refused with INVALID_ARGUMENT and no text; status starts
  // at OK so that the check proves the call changed it.
  EXPECT_EQ(Text(source, static_cast<tesvarov_version_field>(7), &status), std::nullopt);
  EXPECT_EQ(status, TESVAROV_INVALID_ARGUMENT);
  // A null out pointer for the text is refused even when no failure record is given.
  EXPECT_EQ(tesvarov_version_text(source, TESVAROV_VERSION_DISPLAY_NAME, nullptr, nullptr),
            TESVAROV_INVALID_ARGUMENT);
  EXPECT_EQ(tesvarov_version_numbers_of(nullptr, &numbers, nullptr), TESVAROV_INVALID_ARGUMENT);
}

TEST(CApiVersion, SourcesWithoutOrWithABrokenVersionResource) {
  // A module without a version resource and an icon file both open, and asking them for a text
  // succeeds with no text rather than failing.
  for (const char* fixture : {"module/one-group-x64.dll", "ico/rgba32.ico"}) {
    const Opened opened = OpenPath(FixturePath(fixture));
    ASSERT_EQ(opened.status, TESVAROV_OK) << fixture;
    tesvarov_status status = TESVAROV_INVALID_ARGUMENT;
    EXPECT_EQ(Text(opened.source.get(), TESVAROV_VERSION_DISPLAY_NAME, &status), std::nullopt);
    EXPECT_EQ(status, TESVAROV_OK) << fixture;
    tesvarov_version_numbers numbers{};
    // Preset to 7 so that reading 0 afterwards proves the call wrote the flag and did not leave it
    // alone.
    numbers.has_version = 7;
    EXPECT_EQ(tesvarov_version_numbers_of(opened.source.get(), &numbers, nullptr), TESVAROV_OK);
    EXPECT_EQ(numbers.has_version, 0) << fixture;
  }
  // The resource's key spoilt: the module opens, its version is refused
  // for its signature at every call alike.
  Bytes module = ReadFileBytes(FixturePath("module/versioned-x64.dll"));
  // The key's char16_t units are copied byte for byte, so the search finds the key as stored in
  // native byte order.
  const std::u16string key = u"VS_VERSION_INFO";
  const Bytes wide(reinterpret_cast<const uint8_t*>(key.data()),
                   reinterpret_cast<const uint8_t*>(key.data() + key.size()));
  // Only the first occurrence of the key is changed; the assertion stops the test if the fixture
  // lacks it.
  const auto at = std::search(module.begin(), module.end(), wide.begin(), wide.end());
  ASSERT_NE(at, module.end());
  *at = 'W';
  const Opened spoilt = OpenMemory(module, "spoilt.dll");
  ASSERT_EQ(spoilt.status, TESVAROV_OK);
  // Two calls must both fail with BAD_SIGNATURE, so the refusal is not lost once the resource has
  // been read.
  for (int call = 0; call < 2; ++call) {
    tesvarov_status status = TESVAROV_OK;
    EXPECT_EQ(Text(spoilt.source.get(), TESVAROV_VERSION_FILE_VERSION, &status), std::nullopt);
    EXPECT_EQ(status, TESVAROV_BAD_SIGNATURE);
  }
  // The icons stay readable: the broken version resource does not stop group 0 from being counted.
  size_t count = 0;
  EXPECT_EQ(tesvarov_image_count(spoilt.source.get(), 0, &count, nullptr), TESVAROV_OK);
}

TEST(CApiHashes, DigestsAndDifferenceHashesOfAFixture) {
  const Opened opened = OpenPath(FixturePath("module/versioned-x64.dll"));
  ASSERT_EQ(opened.status, TESVAROV_OK);
  tesvarov_source* source = opened.source.get();
  uint8_t digest[32] = {};
  ASSERT_EQ(tesvarov_group_sha256(source, 0, digest, nullptr), TESVAROV_OK);
  EXPECT_EQ(Hex(digest), "4b52019295d33d8c0b0e492cb097e94e49e9e26bc325cd14c23269c4dfa62615");
  ASSERT_EQ(tesvarov_image_sha256(source, 0, 0, digest, nullptr), TESVAROV_OK);
  EXPECT_EQ(Hex(digest), "98ae6c3d723652b596228c8d81678fa6129760f6c38b88901e69ee84d235a448");

  uint64_t hash = 0;
  // Preset to 9 so that the later check proves the call wrote the chosen image's index.
  size_t image = 9;
  ASSERT_EQ(tesvarov_main_icon_dhash(source, &hash, &image, nullptr), TESVAROV_OK);
  EXPECT_EQ(image, 1u);  // 48 x 48 before 32 x 32
  // Sixteen hex digits plus the terminator; %016 pads with leading zeros, so a hash with small top
  // bits still prints all 16 digits.
  char text[17];
  (void)std::snprintf(text, sizeof text, "%016" PRIx64, hash);
  EXPECT_STREQ(text, "18288a15aa15a842");
  uint64_t same = 0;
  // The main icon's hash must equal the hash of image 1 of group 0, the image it reported
  // choosing.
  ASSERT_EQ(tesvarov_image_dhash(source, 0, 1, &same, nullptr), TESVAROV_OK);
  EXPECT_EQ(same, hash);

  tesvarov_failure failure{};
  // Group 1 and image 2 are expected to lie past the end for this fixture. A null hash out pointer
  // and a null source are refused too, all with the same failure record.
  EXPECT_EQ(tesvarov_group_sha256(source, 1, digest, &failure), TESVAROV_INVALID_ARGUMENT);
  EXPECT_EQ(tesvarov_image_sha256(source, 0, 2, digest, &failure), TESVAROV_INVALID_ARGUMENT);
  EXPECT_EQ(tesvarov_image_dhash(source, 0, 0, nullptr, &failure), TESVAROV_INVALID_ARGUMENT);
  EXPECT_EQ(tesvarov_main_icon_dhash(nullptr, &hash, nullptr, &failure), TESVAROV_INVALID_ARGUMENT);
}

TEST(CApiHashes, GroupsThatCannotBeReadOrDrawnSayWhy) {
  const Opened missing = OpenPath(FixturePath("module/missing-icon-x64.dll"));
  ASSERT_EQ(missing.status, TESVAROV_OK);
  // The outputs are preset to nonzero values and checked for 0 afterwards, so a failing call is
  // shown to clear them.
  uint8_t digest[32] = {1};
  EXPECT_EQ(tesvarov_group_sha256(missing.source.get(), 0, digest, nullptr),
            TESVAROV_NO_SUCH_RESOURCE);
  EXPECT_EQ(digest[0], 0);
  uint64_t hash = 1;
  EXPECT_EQ(tesvarov_main_icon_dhash(missing.source.get(), &hash, nullptr, nullptr),
            TESVAROV_NO_SUCH_RESOURCE);
  EXPECT_EQ(hash, 0u);

  const Opened empty = OpenPath(FixturePath("module/empty-group-x64.dll"));
  ASSERT_EQ(empty.status, TESVAROV_OK);
  // The main icon's hash fails with NO_IMAGE because its group has no images, yet that group's
  // digest still succeeds.
  EXPECT_EQ(tesvarov_main_icon_dhash(empty.source.get(), &hash, nullptr, nullptr),
            TESVAROV_NO_IMAGE);
  // An empty group still has an .ico file: its six header bytes.
  EXPECT_EQ(tesvarov_group_sha256(empty.source.get(), 0, digest, nullptr), TESVAROV_OK);
}

}  // namespace
}  // namespace tesvarov::testing
