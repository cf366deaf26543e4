/*
 * Reads an installer database's Icon table and its ARPPRODUCTICON property with libmsi, for the
 * child process that calls ReadIconTableWithLibmsi. Query wraps a libmsi query that is executed
 * once and then fetched row by row. FirstText and HasTable build on Query, and ReadStream copies a
 * record's stream field into a ByteBlock. libmsi's errors become kBrokenInstaller through
 * BrokenInstaller, while stream length, allocation and short reads give kTooLarge, kOutOfMemory or
 * kTruncated. The GLib owners free each database, query, record, string and error on every return
 * path.
 */
#include <libmsi.h>

#include <cstring>
#include <limits>
#include <utility>

#include "installers/glib_owners.h"
#include "installers/icon_table.h"
#include "installers/libmsi_reader.h"

namespace tesvarov::installers {
namespace {

using platform::Failure;
using platform::FailureKind;
using platform::FailureOf;
using platform::Result;

// libmsi's own code where the error is one of libmsi's results; it opens a
// broken file without saying why, and gsf's and GIO's codes belong to other
// domains.
Failure BrokenInstaller(const GError* error) {
  if (error != nullptr && error->domain == LIBMSI_RESULT_ERROR && error->code > 0) {
    return FailureOf(FailureKind::kBrokenInstaller, static_cast<uint32_t>(error->code));
  }
  return FailureOf(FailureKind::kBrokenInstaller);
}

class Query {
 public:
  // The query executed, ready to fetch from.
  static Result<Query> Run(LibmsiDatabase* database, const char* sql) {
    // One slot serves both calls. Out() clears it before execute, so the error read after a failed
    // execute is execute's own and not one left over from creating the query.
    GErrorSlot error;
    GObjectOwner<LibmsiQuery> query(libmsi_query_new(database, sql, error.Out()));
    if (!query) return BrokenInstaller(error.get());
    if (!libmsi_query_execute(query.get(), nullptr, error.Out())) {
      return BrokenInstaller(error.get());
    }
    return Query(std::move(query));
  }

  // The next row; null after the last.
  Result<GObjectOwner<LibmsiRecord>> Fetch() {
    GErrorSlot error;
    GObjectOwner<LibmsiRecord> record(libmsi_query_fetch(query_.get(), error.Out()));
    // A null record marks the end of the rows only when libmsi set no error; a null record with an
    // error is a failed fetch.
    if (!record && error.get() != nullptr) return BrokenInstaller(error.get());
    return record;
  }

 private:
  explicit Query(GObjectOwner<LibmsiQuery> query) : query_(std::move(query)) {}
  GObjectOwner<LibmsiQuery> query_;
};

// The first field of the query's first row as text; nothing without rows.
Result<std::string> FirstText(LibmsiDatabase* database, const char* sql) {
  Result<Query> query = Query::Run(database, sql);
  if (!query) return query.failure();
  Result<GObjectOwner<LibmsiRecord>> record = query->Fetch();
  if (!record) return record.failure();
  // When no row matches, the caller gets the same empty string as for an empty field.
  if (!*record) return std::string();
  // The returned string is owned here and freed by GStringOwner; a null result counts as empty.
  const GStringOwner text(libmsi_record_get_string(record->get(), 1));
  return std::string(text ? text.get() : "");
}

Result<bool> HasTable(LibmsiDatabase* database, const char* sql) {
  Result<std::string> name = FirstText(database, sql);
  if (!name) return name.failure();
  // A table counts as present when _Tables yields its name, so a row with an empty name also reads
  // as absent.
  return !name->empty();
}

// The whole stream of a row's field; an empty block for a null field. A
// stream is never longer than the database that holds it.
Result<formats::ByteBlock> ReadStream(LibmsiRecord* record, guint field, uint64_t databaseSize) {
  formats::ByteBlock bytes;
  const GObjectOwner<GInputStream> stream(libmsi_record_get_stream(record, field));
  if (!stream) {
    // Allocate(0) still gives a usable block, so a null field and an empty stream look alike to
    // the caller.
    if (!bytes.Allocate(0)) return FailureOf(FailureKind::kOutOfMemory);
    return bytes;
  }
  if (!G_IS_SEEKABLE(stream.get())) return FailureOf(FailureKind::kBrokenInstaller);
  GSeekable* seekable = G_SEEKABLE(stream.get());
  GErrorSlot error;
  // The length is found by seeking to the end and then back to the start, so the read below begins
  // at offset 0.
  if (!g_seekable_seek(seekable, 0, G_SEEK_END, nullptr, error.Out())) {
    return BrokenInstaller(error.get());
  }
  const goffset length = g_seekable_tell(seekable);
  if (!g_seekable_seek(seekable, 0, G_SEEK_SET, nullptr, error.Out())) {
    return BrokenInstaller(error.get());
  }
  // This is checked before the 32-bit limit. A stream longer than its database is broken. A stream
  // that fits within a 5 GiB database but is over 4 GiB is kTooLarge.
  if (length < 0 || static_cast<uint64_t>(length) > databaseSize) {
    return FailureOf(FailureKind::kBrokenInstaller);
  }
  if (static_cast<uint64_t>(length) > std::numeric_limits<uint32_t>::max()) {
    return FailureOf(FailureKind::kTooLarge);
  }
  if (!bytes.Allocate(static_cast<uint32_t>(length))) return FailureOf(FailureKind::kOutOfMemory);
  gsize got = 0;
  if (!g_input_stream_read_all(stream.get(), bytes.data(), bytes.size(), &got, nullptr,
                               error.Out())) {
    return BrokenInstaller(error.get());
  }
  // read_all can succeed with fewer bytes when the stream ends early; that short count is reported
  // as kTruncated.
  if (got != bytes.size()) return FailureOf(FailureKind::kTruncated);
  return bytes;
}

void DropMessage(const gchar* /*domain*/, GLogLevelFlags /*level*/, const gchar* /*message*/,
                 gpointer /*data*/) {}

}  // namespace

// Installs a GLib default log handler that discards every message. The child calls this before
// reading, so messages libmsi logs through GLib print nothing.
void DropLibmsiMessages() { g_log_set_default_handler(DropMessage, nullptr); }

Result<IconTable> ReadIconTableWithLibmsi(const StagedDatabase& staged) {
  GErrorSlot error;
  const GObjectOwner<LibmsiDatabase> database(
      libmsi_database_new(staged.path().c_str(), LIBMSI_DB_FLAGS_READONLY, nullptr, error.Out()));
  if (!database) return BrokenInstaller(error.get());

  const Result<bool> hasIcons =
      HasTable(database.get(), "SELECT `Name` FROM `_Tables` WHERE `Name` = 'Icon'");
  if (!hasIcons) return hasIcons.failure();
  // With no Icon table there is nothing to read, and this is kNoIconTable rather than an empty
  // table.
  if (!*hasIcons) return FailureOf(FailureKind::kNoIconTable);

  IconTable table;
  const Result<bool> hasProperties =
      HasTable(database.get(), "SELECT `Name` FROM `_Tables` WHERE `Name` = 'Property'");
  if (!hasProperties) return hasProperties.failure();
  // The Property table is optional. Without it productIcon stays empty, just as when
  // ARPPRODUCTICON is not set.
  if (*hasProperties) {
    Result<std::string> productIcon = FirstText(
        database.get(), "SELECT `Value` FROM `Property` WHERE `Property` = 'ARPPRODUCTICON'");
    if (!productIcon) return productIcon.failure();
    table.productIcon = std::move(*productIcon);
  }

  Result<Query> rows = Query::Run(database.get(), "SELECT `Name`, `Data` FROM `Icon`");
  if (!rows) return rows.failure();
  for (;;) {
    Result<GObjectOwner<LibmsiRecord>> record = rows->Fetch();
    if (!record) return record.failure();
    if (!*record) break;
    const GStringOwner name(libmsi_record_get_string(record->get(), 1));
    Result<formats::ByteBlock> bytes = ReadStream(record->get(), 2, staged.size());
    if (!bytes) return bytes.failure();
    // A null name becomes an empty row name instead of a failure; rows keep the order in which the
    // query fetched them.
    table.rows.push_back(InstallerIcon{name ? name.get() : "", std::move(*bytes)});
  }
  return table;
}

}  // namespace tesvarov::installers
