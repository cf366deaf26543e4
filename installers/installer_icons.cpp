/*
 * Tells installer databases apart by their content and reads the rows of their Icon table. Both
 * public functions open the source and run HoldsInstallerDatabase, which reads the compound file
 * header, finds the root directory entry and checks its class. ReadInstallerIcons goes on only for
 * a database. It copies the whole file into a StagedDatabase, because the reader opens databases
 * by path. It then reads the table through ReadIconTable and moves the product's icon to the
 * front. Each step's failure is returned as it came.
 */
#include "installers/installer_icons.h"

#include <algorithm>
#include <array>
#include <utility>

#include "formats/compound_file_header.h"
#include "installers/icon_table.h"
#include "installers/staged_database.h"

namespace tesvarov::installers {
namespace {

using platform::FailureKind;
using platform::FailureOf;
using platform::Result;

// Whether the open file's content is an installer database: false, not a
// failure, for one that is cut before its root storage's entry.
Result<bool> HoldsInstallerDatabase(platform::File& file) {
  std::array<uint8_t, formats::kCompoundFileHeaderSize> header{};
  const Result<size_t> got = file.ReadAt(0, header);
  if (!got) return got.failure();
  // Only the bytes actually read go into the view, so a file shorter than a header is passed on as
  // a short view instead of padded with the buffer's zeros.
  const formats::ByteView headerView(std::span<const uint8_t>(header.data(), *got));
  const std::optional<uint64_t> rootAt = formats::RootEntryOffset(headerView);
  // No root entry offset gives a plain false, so IsInstaller answers no instead of failing.
  if (!rootAt) return false;
  std::array<uint8_t, formats::kCompoundDirectoryEntrySize> entry{};
  const Result<size_t> gotEntry = file.ReadAt(*rootAt, entry);
  if (!gotEntry) return gotEntry.failure();
  const std::optional<formats::ClassId> classId =
      formats::RootClassId(formats::ByteView(std::span<const uint8_t>(entry.data(), *gotEntry)));
  // A missing class id and a class other than an installer database's both give false.
  return classId && formats::IsInstallerDatabaseClass(*classId);
}

// The row ARPPRODUCTICON names moved to the front; the others keep their
// order.
void ProductIconFirst(std::vector<InstallerIcon>& rows, const std::string& productIcon) {
  if (productIcon.empty()) return;
  const auto named = std::find_if(rows.begin(), rows.end(), [&](const InstallerIcon& row) {
    return row.rowName == productIcon;
  });
  // Rotating [begin, named + 1) puts the named row first and shifts the rows before it back by
  // one: with A, B, C and C named, the order becomes C, A, B. Only the first row of that name
  // moves.
  if (named != rows.end()) std::rotate(rows.begin(), named, named + 1);
}

}  // namespace

Result<bool> IsInstaller(const platform::Source& source) {
  Result<platform::FileHandle> file = source.OpenFile(platform::Sharing::kShared);
  if (!file) return file.failure();
  return HoldsInstallerDatabase(**file);
}

Result<std::vector<InstallerIcon>> ReadInstallerIcons(const platform::Source& source) {
  Result<platform::FileHandle> file = source.OpenFile(platform::Sharing::kShared);
  if (!file) return file.failure();
  const Result<bool> installer = HoldsInstallerDatabase(**file);
  if (!installer) return installer.failure();
  // A readable file that is not an installer becomes kBadSignature here.
  if (!*installer) return FailureOf(FailureKind::kBadSignature);
  const Result<uint64_t> size = (*file)->Size();
  if (!size) return size.failure();

  // `staged` owns the copy and lives until this function returns, so ReadIconTable's path stays
  // valid while it reads.
  const Result<StagedDatabase> staged = StagedDatabase::Copy(**file, *size);
  if (!staged) return staged.failure();
  Result<IconTable> table = ReadIconTable(*staged);
  if (!table) return table.failure();
  // A table that exists but holds no rows is reported as kNoIconGroups.
  if (table->rows.empty()) return FailureOf(FailureKind::kNoIconGroups);
  ProductIconFirst(table->rows, table->productIcon);
  return std::move(table->rows);
}

}  // namespace tesvarov::installers
