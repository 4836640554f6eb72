#pragma once

#include <QString>
#include <QStringList>

namespace karvista::publish {

// How much a backup archive may unpack to. A dealer's table set with its pictures stays far
// below; an archive that unpacks to more is not one of ours (a zip bomb fills the disk).
struct RestoreLimits {
  qint64 entry_bytes = 1LL << 30;  // one table
  qint64 total_bytes = 2LL << 30;  // the whole set
  // Left free on the disk of the staging folder, so that extracting never fills it.
  qint64 reserve_bytes = 64LL << 20;
};

// Unpacks zip_path into staging_directory (created empty) and checks every entry before any
// local table is touched: a regular file with a plain name of a table of the site, within the
// limits (streamed to disk, never held whole in memory), with the right checksum, a table file
// that passes SQLite's integrity check and holds its table with the fields, indexes and
// triggers of the current schema and nothing else. Returns the table file names, sorted.
// Throws karvista::Error: "Datensicherung beschädigt" with what was wrong, or a German text
// when the staging folder cannot be written (full disk, no permission).
QStringList ExtractCheckedArchive(const QString& zip_path, const QString& staging_directory,
                                  const RestoreLimits& limits = {});

// The table check alone, for a file already on disk: throws the German reason (without the
// "Datensicherung beschädigt" heading) when it is not a sound table `table` of the schema.
void CheckRestoredTable(const QString& path, const QString& table);

}  // namespace karvista::publish
