// The compound file header and root storage entry, as installer databases
// are told by their content.
#include "formats/compound_file_header.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

#include "formats/byte_store.h"

namespace tesvarov::formats {
namespace {

// A header of version `major` with its sector shift and first directory
// sector.
std::vector<uint8_t> Header(uint16_t major, uint16_t shift, uint32_t directory) {
  // The header is zero-filled, so every field not set below reads as zero.
  std::vector<uint8_t> header(kCompoundFileHeaderSize, 0);
  const uint8_t signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  std::copy(std::begin(signature), std::end(signature), header.begin());
  // The major version goes at 0x1A, the byte-order value at 0x1C, the sector shift at 0x1E and the
  // first directory sector at 0x30.
  PutLe16(header, 0x1A, major);
  PutLe16(header, 0x1C, 0xFFFE);
  PutLe16(header, 0x1E, shift);
  PutLe32(header, 0x30, directory);
  return header;
}

// The expected offset is (directory sector + 1) times the sector size. For example, sector 2 with
// shift 9 gives 3*512, and sector 1 with shift 12 gives 2*4096. Version 3 is accepted only with
// shift 9.
TEST(CompoundFileHeader, RootEntryLiesInTheFirstDirectorySector) {
  std::vector<uint8_t> wrongOrder = Header(3, 9, 0);
  PutLe16(wrongOrder, 0x1C, 0xFEFF);
  std::vector<uint8_t> notCompound = Header(3, 9, 0);
  notCompound[0] = 'M';
  std::vector<uint8_t> cut = Header(3, 9, 0);
  // Cutting at 0x30 removes the whole directory-sector field, so no offset can be given.
  cut.resize(0x30);
  const struct {
    const char* what;
    std::vector<uint8_t> header;
    std::optional<uint64_t> rootAt;
  } cases[] = {
      {"version 3", Header(3, 9, 2), 3 * 512},
      {"version 4", Header(4, 12, 1), 2 * 4096},
      {"version 3 with 4096-byte sectors", Header(3, 12, 1), std::nullopt},
      {"an unknown version", Header(5, 9, 1), std::nullopt},
      {"no directory sector", Header(3, 9, 0xFFFFFFFE), std::nullopt},
      {"big-endian byte order", wrongOrder, std::nullopt},
      {"another signature", notCompound, std::nullopt},
      {"cut before the directory sector", cut, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RootEntryOffset(ByteView(c.header)), c.rootAt);
  }
}

TEST(CompoundFileHeader, InstallerDatabasesAreTheirRootStoragesClass) {
  const ClassId installer = {0x84, 0x10, 0x0C, 0x00, 0x00, 0x00, 0x00, 0x00,
                             0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
  ClassId patch = installer;
  // Changing only the first byte gives a class that must not count as an installer database.
  patch[0] = 0x86;
  std::vector<uint8_t> entry(kCompoundDirectoryEntrySize, 0);
  entry[0x42] = 5;  // the root storage
  std::copy(installer.begin(), installer.end(), entry.begin() + 0x50);
  const std::optional<ClassId> root = RootClassId(ByteView(entry));
  ASSERT_TRUE(root.has_value());
  EXPECT_TRUE(IsInstallerDatabaseClass(*root));
  EXPECT_FALSE(IsInstallerDatabaseClass(patch));

  std::vector<uint8_t> storage = entry;
  storage[0x42] = 1;  // a storage below the root
  // An entry of any other type than the root storage yields no class.
  EXPECT_FALSE(RootClassId(ByteView(storage)).has_value());
  // The class starts at 0x50, so a cut at 0x58 leaves only 8 of its 16 bytes, and no class is
  // given.
  const std::vector<uint8_t> cut(entry.begin(), entry.begin() + 0x58);
  EXPECT_FALSE(RootClassId(ByteView(cut)).has_value());
}

}  // namespace
}  // namespace tesvarov::formats
