#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <vector>

#include "publish/zip_writer.h"

namespace karvista::publish {

// The table files of a branch directory: its "*.adt" files, without the engine's error-log
// table "ads_err.adt". Sorted by name.
QStringList TableSetFiles(const QString& directory);

// What changes whenever a table file's bytes may have changed: a write moves the change time
// (which no program can set back), a replacement the inode, SQLite's commit its change counter
// in the header as well. Empty when the file cannot be read.
QByteArray TableFileStamp(const QString& path);

// The backup archive of a table set (deflate, level 9) as a stream of bytes whose size is
// known before the first one is read, so that it can be sent without a file of its own.
// Every table is deflated on its own, the tables in parallel, into a single-entry archive in
// cache_directory kept for the next backup: a table unchanged since then is not deflated
// again. The archive is laid out around those entries: each table's compressed bytes are read
// from its cached entry as the stream is read, between headers written here.
//
// The cached entries are opened when the stream is made; afterwards the tables may be opened
// and changed again, and an entry replaced in the cache meanwhile does not change what the
// stream gives. When anything about the cached entries fails, the backup does not fail for
// the sake of speed: the tables are deflated the plain way into the archive file spill_path,
// which is removed again at once while the stream keeps it open, so that it never stays
// behind. Without a cache_directory the entries are made beside spill_path for this stream
// only.
class BackupArchiveStream {
 public:
  // Throws karvista::Error ("Die Datensicherung konnte nicht erzeugt werden: ...").
  // zip64_from: see ZipWriter; only tests pass another value.
  BackupArchiveStream(const QString& directory, const QString& cache_directory,
                      const QString& spill_path, quint64 zip64_from = ZipWriter::kZip64From);
  ~BackupArchiveStream();
  BackupArchiveStream(const BackupArchiveStream&) = delete;
  BackupArchiveStream& operator=(const BackupArchiveStream&) = delete;

  // Bytes of the whole archive.
  qint64 size() const { return size_; }
  // Copies the next bytes, up to max, into buffer and returns how many: 0 at the end, -1 when
  // a file cannot be read (error() says which).
  qint64 Read(char* buffer, qint64 max);
  QString error() const { return error_; }
  // True when the archive is made of the cached entries, false when of the spill file.
  bool from_cache() const { return from_cache_; }

 private:
  // A run of the archive's bytes: held here (the headers), or read from an open file.
  struct Piece {
    QByteArray bytes;
    int file = -1;
    qint64 offset = 0;  // in the file
    qint64 length = 0;
    QString path;  // of the file, for the message when it cannot be read
  };
  static Piece Held(QByteArray bytes);

  // The open cache entries or the spill file, closed with the stream.
  struct Files {
    std::vector<int> handles;
    Files() = default;
    Files(const Files&) = delete;
    Files& operator=(const Files&) = delete;
    ~Files();
  };
  void TakeSpillFile(const QString& spill_path);

  std::vector<Piece> pieces_;
  Files files_;
  qint64 size_ = 0;
  size_t piece_ = 0;     // the piece being read
  qint64 position_ = 0;  // within it
  bool from_cache_ = false;
  QString error_;
};

// Writes the archive of BackupArchiveStream into zip_path. Throws karvista::Error; a failed
// archive is removed. Without a cache_directory the entries are made beside zip_path and
// removed afterwards.
void ZipTableSet(const QString& directory, const QString& zip_path,
                 const QString& cache_directory = QString());

// Makes entries of cache_directory ahead of a later backup with it: the tables `files`
// of copy_directory (copies of tables as they will be when the backup is taken), deflated on
// `threads` threads and keyed by their bytes as well, so that the backup takes over the entry
// of each table whose file then holds the same bytes instead of deflating it. A table whose
// entry cannot be made is left to the backup, as is every one not made yet once *cancel
// (when given) is true.
void PrepareTableEntries(const QString& copy_directory, const QStringList& files,
                         const QString& cache_directory, int threads,
                         const std::atomic<bool>* cancel = nullptr);

// A key of the table set's content as a backup would hold it now: the same key means the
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
