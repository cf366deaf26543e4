/*
 * Reads an installer database's Icon table and its ARPPRODUCTICON property through msi.dll, giving
 * the same IconTable as the libmsi reader. View wraps an MSI view that is opened, executed once
 * and then fetched row by row, and UniqueMsiHandle owns each handle. TextOf converts string fields
 * from UTF-16 to UTF-8. ReadStream copies a binary field into a ByteBlock using as many reads as
 * msi.dll needs. Windows error codes travel with each failure: the two out-of-memory codes become
 * kOutOfMemory and every other code becomes kBrokenInstaller.
 */
#include <limits>
#include <utility>

#include "installers/icon_table.h"
#include "installers/msi_handle.h"

namespace tesvarov::installers {
namespace {

using platform::Failure;
using platform::FailureKind;
using platform::FailureOf;
using platform::Result;

// msi.dll answers with Windows error codes, kept as the system's.
Failure BrokenInstaller(UINT code) {
  if (code == ERROR_NOT_ENOUGH_MEMORY || code == ERROR_OUTOFMEMORY) {
    return FailureOf(FailureKind::kOutOfMemory, code);
  }
  return FailureOf(FailureKind::kBrokenInstaller, code);
}

class View {
 public:
  // The query executed, ready to fetch from.
  static Result<View> Run(MSIHANDLE database, const wchar_t* sql) {
    UniqueMsiHandle view;
    UINT code = MsiDatabaseOpenViewW(database, sql, view.Put());
    if (code != ERROR_SUCCESS) return BrokenInstaller(code);
    code = MsiViewExecute(view.Get(), 0);
    if (code != ERROR_SUCCESS) return BrokenInstaller(code);
    return View(std::move(view));
  }

  // The next row; none after the last.
  Result<UniqueMsiHandle> Fetch() {
    UniqueMsiHandle record;
    const UINT code = MsiViewFetch(view_.Get(), record.Put());
    // ERROR_NO_MORE_ITEMS is the normal end of the rows, so it is returned as an empty handle
    // rather than a failure.
    if (code == ERROR_NO_MORE_ITEMS) return UniqueMsiHandle();
    if (code != ERROR_SUCCESS) return BrokenInstaller(code);
    return record;
  }

 private:
  explicit View(UniqueMsiHandle view) : view_(std::move(view)) {}
  UniqueMsiHandle view_;
};

// A string field in UTF-8.
Result<std::string> TextOf(MSIHANDLE record, UINT field) {
  wchar_t none[1] = {0};
  DWORD length = 0;
  // A zero-length buffer only asks for the length. ERROR_SUCCESS then means the field is empty,
  // and ERROR_MORE_DATA means length holds its character count without the terminating null.
  UINT code = MsiRecordGetStringW(record, field, none, &length);
  if (code == ERROR_SUCCESS) return std::string();
  if (code != ERROR_MORE_DATA) return BrokenInstaller(code);
  std::wstring wide(length + 1, L'\0');
  // Adding one leaves room for the terminating null. On return, room holds the number of
  // characters copied, so the resize drops the null. Example: "app" gives length 3, a buffer of 4,
  // and room 3.
  DWORD room = length + 1;
  code = MsiRecordGetStringW(record, field, wide.data(), &room);
  if (code != ERROR_SUCCESS) return BrokenInstaller(code);
  wide.resize(room);
  if (wide.empty()) return std::string();
  const int wideLength = static_cast<int>(wide.size());
  // The first call, with no buffer, measures the UTF-8 size and the second call fills it. The wide
  // length is passed explicitly, so no terminating null is converted or counted.
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return FailureOf(FailureKind::kBrokenInstaller, GetLastError());
  std::string text(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, text.data(), size, nullptr, nullptr);
  return text;
}

// The first field of the query's first row as text; empty without rows.
Result<std::string> FirstText(MSIHANDLE database, const wchar_t* sql) {
  Result<View> view = View::Run(database, sql);
  if (!view) return view.failure();
  Result<UniqueMsiHandle> record = view->Fetch();
  if (!record) return record.failure();
  // When no row matches, the caller gets the same empty string as for an empty field.
  if (!*record) return std::string();
  return TextOf(record->Get(), 1);
}

Result<bool> HasTable(MSIHANDLE database, const wchar_t* sql) {
  Result<std::string> name = FirstText(database, sql);
  if (!name) return name.failure();
  // A table counts as present when _Tables yields a non-empty name.
  return !name->empty();
}

// The whole stream of a row's field; an empty block for a null field. A
// stream is never longer than the database that holds it.
Result<formats::ByteBlock> ReadStream(MSIHANDLE record, UINT field, uint64_t databaseSize) {
  formats::ByteBlock bytes;
  // A null field reports size 0, which gives an empty block.
  const UINT length = MsiRecordDataSize(record, field);
  // The reported size is checked before allocating, so no record can ask for a buffer larger than
  // the whole database.
  if (length > databaseSize) return FailureOf(FailureKind::kBrokenInstaller);
  if (!bytes.Allocate(length)) return FailureOf(FailureKind::kOutOfMemory);
  uint32_t at = 0;
  while (at < bytes.size()) {
    // count goes in as the room left and comes back as the bytes read. A read of 0 before the
    // block is full means the stream ended early.
    DWORD count = bytes.size() - at;
    const UINT code =
        MsiRecordReadStream(record, field, reinterpret_cast<char*>(bytes.data() + at), &count);
    if (code != ERROR_SUCCESS) return BrokenInstaller(code);
    if (count == 0) return FailureOf(FailureKind::kTruncated);
    at += count;
  }
  return bytes;
}

}  // namespace

Result<IconTable> ReadIconTable(const StagedDatabase& staged) {
  UniqueMsiHandle database;
  // Read only: MSIDBOPEN_READONLY, a persistence mode of the value 0 that
  // mingw-w64 spells as a narrow string.
  const UINT code = MsiOpenDatabaseW(staged.path().c_str(), nullptr, database.Put());
  if (code != ERROR_SUCCESS) return BrokenInstaller(code);

  const Result<bool> hasIcons =
      HasTable(database.Get(), L"SELECT `Name` FROM `_Tables` WHERE `Name` = 'Icon'");
  if (!hasIcons) return hasIcons.failure();
  // With no Icon table there is nothing to read, and this is kNoIconTable rather than an empty
  // table.
  if (!*hasIcons) return FailureOf(FailureKind::kNoIconTable);

  IconTable table;
  const Result<bool> hasProperties =
      HasTable(database.Get(), L"SELECT `Name` FROM `_Tables` WHERE `Name` = 'Property'");
  if (!hasProperties) return hasProperties.failure();
  // The Property table is optional. Without it productIcon stays empty, just as when
  // ARPPRODUCTICON is not set.
  if (*hasProperties) {
    Result<std::string> productIcon = FirstText(
        database.Get(), L"SELECT `Value` FROM `Property` WHERE `Property` = 'ARPPRODUCTICON'");
    if (!productIcon) return productIcon.failure();
    table.productIcon = std::move(*productIcon);
  }

  Result<View> rows = View::Run(database.Get(), L"SELECT `Name`, `Data` FROM `Icon`");
  if (!rows) return rows.failure();
  for (;;) {
    Result<UniqueMsiHandle> record = rows->Fetch();
    if (!record) return record.failure();
    if (!*record) break;
    // A name that cannot be read or converted fails the whole table, where the libmsi reader would
    // take an empty name.
    Result<std::string> name = TextOf(record->Get(), 1);
    if (!name) return name.failure();
    Result<formats::ByteBlock> bytes = ReadStream(record->Get(), 2, staged.size());
    if (!bytes) return bytes.failure();
    table.rows.push_back(InstallerIcon{std::move(*name), std::move(*bytes)});
  }
  return table;
}

}  // namespace tesvarov::installers
