#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace karvista::publish {

// The table files of a branch directory: its "*.adt" files, without the engine's error-log
// table "ads_err.adt". Sorted by name.
QStringList TableSetFiles(const QString& directory);

// What changes whenever a table file's bytes may have changed: a write moves the change time
// (which no program can set back), a replacement the inode, SQLite's commit its change counter
// in the header as well. Empty when the file cannot be read.
QByteArray TableFileStamp(const QString& path);

// Zips the table set of directory into zip_path (deflate, level 9). Throws karvista::Error;
// a failed archive is removed. Every table is deflated on its own, the tables in parallel,
// into a single-entry archive in cache_directory kept for the next backup: a table unchanged
// since then is not deflated again, its compressed entry is copied over as it is. Without a
// cache_directory the entries are made beside zip_path and removed afterwards.
void ZipTableSet(const QString& directory, const QString& zip_path,
                 const QString& cache_directory = QString());

// Makes entries of cache_directory ahead of a later ZipTableSet with it: the tables `files`
// of copy_directory (copies of tables as they will be when the backup is taken), deflated on
// `threads` threads and keyed by their bytes as well, so that the backup takes over the entry
// of each table whose file then holds the same bytes instead of deflating it. A table whose
// entry cannot be made is left to the backup.
void PrepareTableEntries(const QString& copy_directory, const QStringList& files,
                         const QString& cache_directory, int threads);

// A key of the table set's content as ZipTableSet would zip it now: the same key means the
// same tables, without reading them. Empty when a table cannot be read.
QByteArray TableSetStamp(const QString& directory);

// Reads the whole archive: readable, every entry a plain table file name, every checksum
// right, at least one table. Returns the table names; throws karvista::Error with
// "Datensicherung beschädigt" otherwise.
QStringList ValidateBackupArchive(const QString& zip_path);

// Extracts the archive into staging_directory (created empty), checking every entry on the
// way (ExtractCheckedArchive). Throws "Datensicherung beschädigt" with the reason.
QStringList ExtractBackupArchive(const QString& zip_path, const QString& staging_directory);

// Puts the staged tables into target_directory as a journaled store::TableSwap kept in
// journal_directory: the tables it replaces, with any journal files of theirs, are moved
// aside first; if anything fails they are moved back, and a kill half-way is put back at the
// next start, so the target holds either all new or all old tables. Files of the target that
// the staging directory does not hold stay as they are. Throws karvista::Error.
void SwapInTables(const QString& staging_directory, const QString& target_directory,
                  const QString& journal_directory);

struct TableSetControl {
  std::function<void()> close_all;  // closes every table of the branch
  std::function<void()> open_all;   // opens them again
};

// The restore of a downloaded archive: puts back a restore cut off earlier, extracts and
// checks the archive into temp_directory/restore/ while the tables stay open, then closes
// the tables, swaps the new ones in and reopens. On any failure the previous tables stay (or
// come back) and are reopened; the exception carries the message to show.
void RestoreTableSet(const QString& zip_path, const QString& branch_directory,
                     const QString& temp_directory, const TableSetControl& tables);

}  // namespace karvista::publish
