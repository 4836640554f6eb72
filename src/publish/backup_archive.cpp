#include "publish/backup_archive.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>
#include <vector>

#include "base/error.h"
#include "base/paths.h"
#include "base/sha256.h"
#include "generator/server_files.h"
#include "publish/parallel_deflate.h"
#include "publish/restore_check.h"
#include "store/table_lock.h"
#include "store/table_swap.h"
#include "store/user_table.h"

namespace karvista::publish {
namespace {

const QString kDamaged = QStringLiteral("Datensicherung beschädigt");

bool IsTableName(const QString& name) {
  return name.endsWith(QStringLiteral(".adt"), Qt::CaseInsensitive) &&
         name.compare(QStringLiteral("ads_err.adt"), Qt::CaseInsensitive) != 0;
}

// An entry name that stays inside the directory it is extracted into.
bool IsPlainTableEntry(const QString& name) {
  return IsTableName(name) && !name.contains(QLatin1Char('/')) &&
         !name.contains(QLatin1Char('\\')) && !name.startsWith(QLatin1Char('.')) && name.size() > 4;
}

QString ZipError(zip_t* archive) { return QString::fromUtf8(zip_strerror(archive)); }

struct Archive {
  zip_t* z = nullptr;
  ~Archive() {
    if (z) zip_discard(z);
  }
};

// Opens and walks the archive, verifying every entry's checksum without keeping its data.
QStringList ReadArchive(const QString& zip_path) {
  int error = 0;
  Archive archive;
  archive.z = zip_open(QFile::encodeName(zip_path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (!archive.z) throw Error(kDamaged);
  const zip_int64_t count = zip_get_num_entries(archive.z, 0);
  if (count <= 0) throw Error(kDamaged);
  QStringList names;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive.z, zip_uint64_t(i), 0, &st) != 0) throw Error(kDamaged);
    const QString name = QString::fromUtf8(st.name);
    if (!IsPlainTableEntry(name) || names.contains(name, Qt::CaseInsensitive)) {
      throw Error(kDamaged);
    }
    zip_file_t* file = zip_fopen_index(archive.z, zip_uint64_t(i), 0);
    if (!file) throw Error(kDamaged);
    zip_uint64_t size = 0;
    char buffer[65536];
    zip_int64_t n;
    while ((n = zip_fread(file, buffer, sizeof buffer)) > 0) size += zip_uint64_t(n);
    // libzip checks the CRC when the end of the entry is read; a mismatch ends in n < 0.
    const bool ok = n == 0 && zip_fclose(file) == 0;
    if (!ok) throw Error(kDamaged);
    if ((st.valid & ZIP_STAT_SIZE) && size != st.size) throw Error(kDamaged);
    names << name;
  }
  return names;
}

}  // namespace

QStringList TableSetFiles(const QString& directory) {
  QStringList out;
  const QDir dir(directory);
  for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
    if (IsTableName(name)) out << name;
  }
  return out;
}

QByteArray TableFileStamp(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return QByteArray();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QByteArray();
  const QByteArray header = file.read(100);
  return "karvista-sicherung 1:" + QByteArray::number(qulonglong(st.st_dev)) + ':' +
         QByteArray::number(qulonglong(st.st_ino)) + ':' + QByteArray::number(qint64(st.st_size)) +
         ':' + QByteArray::number(qint64(st.st_mtim.tv_sec)) + '.' +
         QByteArray::number(qint64(st.st_mtim.tv_nsec)) + ':' +
         QByteArray::number(qint64(st.st_ctim.tv_sec)) + '.' +
         QByteArray::number(qint64(st.st_ctim.tv_nsec)) + ':' + base::Sha256::HexOf(header);
}

namespace {

[[noreturn]] void BackupFailed(const QString& zip_path, const QString& why) {
  QFile::remove(zip_path);
  throw Error(QStringLiteral("Die Datensicherung konnte nicht erzeugt werden: ") + why);
}

QString OpenError(int code) {
  zip_error_t e;
  zip_error_init_with_code(&e, code);
  const QString why = QString::fromUtf8(zip_error_strerror(&e));
  zip_error_fini(&e);
  return why;
}

// The digest of a file's bytes: SHA-256 over the SHA-256 of each piece of 1 MiB, the pieces
// on all cores (a large table takes a fraction of the time of one pass). Empty when the file
// cannot be read.
QByteArray FileContentDigest(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QByteArray();
  const int handle = file.handle();
  const qint64 size = file.size();
  constexpr qint64 kPiece = 1 << 20;
  const size_t pieces = size_t((size + kPiece - 1) / kPiece);
  std::vector<QByteArray> digests(pieces);
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  auto work = [&] {
    QByteArray buffer(kPiece, Qt::Uninitialized);
    for (size_t i; (i = next.fetch_add(1)) < pieces;) {
      const qint64 at = qint64(i) * kPiece;
      const qint64 want = std::min(kPiece, size - at);
      qint64 got = 0;
      while (got < want) {
        const ssize_t n = ::pread(handle, buffer.data() + got, size_t(want - got), at + got);
        if (n <= 0) break;
        got += n;
      }
      if (got != want) {
        failed = true;
        return;
      }
      digests[i] = base::Sha256::Of(QByteArrayView(buffer.constData(), want));
    }
  };
  const size_t threads = std::min(pieces, size_t(std::max(1, QThread::idealThreadCount())));
  std::vector<std::thread> pool;
  for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  if (failed) return QByteArray();
  base::Sha256 all;
  for (const QByteArray& d : digests) all.Add(d);
  return "inhalt:" + QByteArray::number(size) + ':' + all.Result().toHex();
}

// One table compressed on its own: a single-entry archive in the cache folder whose comment
// is the table's stamp. An unchanged table keeps its entry from one backup to the next, and
// the backup copies the compressed bytes over without deflating them again.
struct CachedEntry {
  QString name;        // the table file's name, also the entry's
  QString table_path;  // the table file
  QString cache_path;  // its single-entry archive
  QByteArray stamp;
  QByteArray content;  // for an entry made ahead: the digest of the bytes it holds
  qint64 size = 0;
  zip_t* archive = nullptr;  // the open cache archive while the backup is written
  QString error;             // why it could not be made
};

// The entry of table `name` of directory in the cache folder (with its trailing separator),
// not opened yet; its stamp is empty when the table cannot be read.
CachedEntry EntryFor(const QString& directory, const QString& cache, const QString& name) {
  CachedEntry e;
  e.name = name;
  e.table_path = QDir(directory).filePath(name);
  e.cache_path = cache + name + QStringLiteral(".zip");
  e.size = QFileInfo(e.table_path).size();
  e.stamp = TableFileStamp(e.table_path);
  return e;
}

// Whether the cache archive at entry.cache_path holds entry's table as it is now.
bool OpenCached(CachedEntry& entry) {
  if (entry.stamp.isEmpty() || !QFileInfo::exists(entry.cache_path)) return false;
  int error = 0;
  zip_t* z =
      zip_open(QFile::encodeName(entry.cache_path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (!z) return false;
  int length = 0;
  const char* comment = zip_get_archive_comment(z, &length, ZIP_FL_ENC_RAW);
  zip_stat_t st;
  zip_stat_init(&st);
  // The comment: the stamp of the table the entry was made from, and for an entry made
  // ahead from a copy, a second line with the digest of the bytes.
  const QList<QByteArray> keys =
      comment ? QByteArray(comment, length).split('\n') : QList<QByteArray>();
  const bool whole = !keys.isEmpty() && zip_get_num_entries(z, 0) == 1 &&
                     zip_stat_index(z, 0, 0, &st) == 0 &&
                     QString::fromUtf8(st.name) == entry.name && (st.valid & ZIP_STAT_SIZE) &&
                     qint64(st.size) == entry.size && (st.valid & ZIP_STAT_COMP_METHOD) &&
                     st.comp_method == ZIP_CM_DEFLATE;
  const bool fits =
      whole && (keys[0] == entry.stamp || (keys.size() == 2 && !keys[1].isEmpty() &&
                                           keys[1] == FileContentDigest(entry.table_path)));
  if (!fits) {
    zip_discard(z);
    return false;
  }
  entry.archive = z;
  return true;
}

// Deflates the table at level 9 into a new cache archive, written by temporary name and
// renamed, so that a cut-off run never leaves a half entry under the table's name.
void MakeCached(CachedEntry& entry, int threads) {
  const QString part = entry.cache_path + QStringLiteral(".part");
  QFile::remove(part);
  int error = 0;
  zip_t* z = zip_open(QFile::encodeName(part).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!z) {
    entry.error = OpenError(error);
    return;
  }
  auto fail = [&] {
    entry.error = ZipError(z);
    zip_discard(z);
    QFile::remove(part);
  };
  // Deflated at level 9 on `threads` threads and taken by libzip as compressed data.
  zip_source_t* source = ParallelDeflateSource(z, entry.table_path, threads);
  if (!source) return fail();
  const zip_int64_t index =
      zip_file_add(z, entry.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
  if (index < 0) {
    zip_source_free(source);
    return fail();
  }
  const QByteArray comment =
      entry.content.isEmpty() ? entry.stamp : entry.stamp + '\n' + entry.content;
  if (zip_set_archive_comment(z, comment.constData(), zip_uint16_t(comment.size())) != 0)
    return fail();
  if (zip_close(z) != 0) return fail();
  QFile::remove(entry.cache_path);
  if (!QFile::rename(part, entry.cache_path)) {
    QFile::remove(part);
    entry.error = QStringLiteral("%1 konnte nicht angelegt werden").arg(entry.cache_path);
    return;
  }
  if (!OpenCached(entry)) entry.error = QStringLiteral("%1 ist nicht lesbar").arg(entry.cache_path);
}

// Deflates the stale entries: a table of several chunks on all cores, one after the other,
// the small ones each on a thread of its own.
void MakeStale(std::vector<CachedEntry*> stale, int cores) {
  std::vector<CachedEntry*> small;
  for (CachedEntry* e : stale) {
    if (e->size > 2 * kDeflateChunk)
      MakeCached(*e, cores);
    else
      small.push_back(e);
  }
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i; (i = next.fetch_add(1)) < small.size();) MakeCached(*small[i], 1);
  };
  const size_t threads = std::min(small.size(), size_t(cores));
  std::vector<std::thread> pool;
  for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
}

// Every table deflated at level 9 straight from its file, one after the other: the way the
// backup was made before the cache, taken when the cached entries cannot be copied.
void ZipTablesPlain(const QString& directory, const QStringList& files, const QString& zip_path) {
  int error = 0;
  zip_t* z = zip_open(QFile::encodeName(zip_path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!z) BackupFailed(zip_path, OpenError(error));
  auto fail = [&] {
    const QString why = ZipError(z);
    zip_discard(z);
    BackupFailed(zip_path, why);
  };
  for (const QString& name : files) {
    zip_source_t* source =
        zip_source_file(z, QFile::encodeName(QDir(directory).filePath(name)).constData(), 0, -1);
    if (!source) fail();
    const zip_int64_t index =
        zip_file_add(z, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
      zip_source_free(source);
      fail();
    }
    if (zip_set_file_compression(z, zip_uint64_t(index), ZIP_CM_DEFLATE, 9) != 0) fail();
  }
  if (zip_close(z) != 0) fail();
}

}  // namespace

QByteArray TableSetStamp(const QString& directory) {
  base::Sha256 hash;
  const QStringList files = TableSetFiles(directory);
  if (files.isEmpty()) return QByteArray();
  for (const QString& name : files) {
    const QByteArray stamp = TableFileStamp(QDir(directory).filePath(name));
    if (stamp.isEmpty()) return QByteArray();
    hash.Add(name.toUtf8() + '\n' + stamp + '\n');
  }
  return hash.Result().toHex();
}

void ZipTableSet(const QString& directory, const QString& zip_path,
                 const QString& cache_directory) {
  const QStringList files = TableSetFiles(directory);
  if (files.isEmpty()) BackupFailed(zip_path, QStringLiteral("keine Tabellen gefunden"));
  // Without a cache folder of the caller's, the entries live for this backup only.
  std::optional<QTemporaryDir> own;
  QString cache = cache_directory;
  if (cache.isEmpty()) {
    own.emplace(QFileInfo(zip_path).absolutePath() + QStringLiteral("/sicherung-XXXXXX"));
    if (!own->isValid()) BackupFailed(zip_path, own->errorString());
    cache = own->path();
  } else if (!QDir().mkpath(cache)) {
    BackupFailed(zip_path, QStringLiteral("der Ordner %1 konnte nicht angelegt werden")
                               .arg(QDir::toNativeSeparators(cache)));
  }
  cache = base::WithTrailingSeparator(cache);

  std::vector<CachedEntry> entries(size_t(files.size()));
  struct CloseAll {
    std::vector<CachedEntry>& entries;
    ~CloseAll() {
      for (CachedEntry& e : entries)
        if (e.archive) zip_discard(e.archive);
    }
  } close_all{entries};
  std::vector<CachedEntry*> stale;
  for (qsizetype i = 0; i < files.size(); ++i) {
    CachedEntry& e = entries[size_t(i)];
    e = EntryFor(directory, cache, files[i]);
    if (e.stamp.isEmpty())
      BackupFailed(zip_path, QStringLiteral("die Tabelle %1 ist nicht lesbar").arg(e.name));
    if (!OpenCached(e)) stale.push_back(&e);
  }
  MakeStale(stale, std::max(1, QThread::idealThreadCount()));
  // Entries of tables that are gone are not kept.
  for (const QString& name : QDir(cache).entryList({QStringLiteral("*.zip*")}, QDir::Files))
    if (!files.contains(name.section(QStringLiteral(".zip"), 0, 0))) QFile::remove(cache + name);

  try {
    for (const CachedEntry& e : entries)
      if (!e.error.isEmpty()) BackupFailed(zip_path, e.error);
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(zip_path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z) BackupFailed(zip_path, OpenError(error));
    auto fail = [&] {
      const QString why = ZipError(z);
      zip_discard(z);
      BackupFailed(zip_path, why);
    };
    for (const CachedEntry& e : entries) {
      // The deflated bytes as they are: copied, neither inflated nor deflated again.
      zip_source_t* source = zip_source_zip(z, e.archive, 0, ZIP_FL_COMPRESSED, 0, -1);
      if (!source) fail();
      const zip_int64_t index =
          zip_file_add(z, e.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
      if (index < 0) {
        zip_source_free(source);
        fail();
      }
    }
    // libzip writes into a temporary file beside the archive and renames it on success.
    if (zip_close(z) != 0) fail();
  } catch (const Error&) {
    // The backup must not fail for the sake of speed: whatever went wrong with a cached entry
    // or with copying them, the cache is dropped and the tables are deflated from their files.
    for (CachedEntry& e : entries) {
      if (e.archive) zip_discard(e.archive);
      e.archive = nullptr;
      QFile::remove(e.cache_path);
    }
    ZipTablesPlain(directory, files, zip_path);
  }
}

void PrepareTableEntries(const QString& copy_directory, const QStringList& files,
                         const QString& cache_directory, int threads) {
  if (!QDir().mkpath(cache_directory)) return;
  const QString cache = base::WithTrailingSeparator(cache_directory);
  std::vector<CachedEntry> entries(size_t(files.size()));
  std::vector<CachedEntry*> stale;
  for (qsizetype i = 0; i < files.size(); ++i) {
    CachedEntry& e = entries[size_t(i)];
    e = EntryFor(copy_directory, cache, files[i]);
    e.content = FileContentDigest(e.table_path);
    if (e.stamp.isEmpty() || e.content.isEmpty()) continue;
    // An entry of the same bytes is there already.
    if (OpenCached(e)) continue;
    stale.push_back(&e);
  }
  MakeStale(stale, std::max(1, threads));
  for (CachedEntry& e : entries)
    if (e.archive) zip_discard(e.archive);
}

QStringList ValidateBackupArchive(const QString& zip_path) { return ReadArchive(zip_path); }

QStringList ExtractBackupArchive(const QString& zip_path, const QString& staging_directory) {
  return ExtractCheckedArchive(zip_path, staging_directory);
}

void SwapInTables(const QString& staging_directory, const QString& target_directory,
                  const QString& journal_directory) {
  const QString target = base::WithTrailingSeparator(target_directory);
  const QString staging = base::WithTrailingSeparator(staging_directory);
  store::TableSwap swap(journal_directory, {{1, target, staging}});
  QStringList aside;
  for (const QString& name : store::TableFileNames(staging)) {
    // A journal left beside an old table would be played into the new one at the next open.
    for (const QString& suffix :
         {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
      if (QFileInfo::exists(target + name + suffix)) aside << name + suffix;
  }
  try {
    swap.Swap({{1, aside}});
  } catch (const Error& e) {
    throw Error(QStringLiteral("Die Tabellen konnten nicht ersetzt werden. Ihre bisherigen Daten "
                               "sind unverändert.\n\n") +
                e.message());
  }
  swap.Commit();
}

void RestoreTableSet(const QString& zip_path, const QString& branch_directory,
                     const QString& temp_directory, const TableSetControl& tables) {
  const QString journal = store::RestoreJournalFolder(temp_directory);
  const QString staging = journal + QStringLiteral("neu/");
  if (!QDir().mkpath(temp_directory))
    throw Error(QStringLiteral("Der Ordner %1 konnte nicht angelegt werden.")
                    .arg(QDir::toNativeSeparators(temp_directory)));
  // The mark of a running restore goes with it; a killed one is cleared at the next start.
  struct RunMark {
    store::TableLock lock;
    QString mark;
    ~RunMark() {
      if (lock.locked()) QFile::remove(mark);
    }
  } running;
  running.mark = store::RestoreLockPath(temp_directory).chopped(4) + QStringLiteral(".adi");
  if (!running.lock.TryLock(store::RestoreLockPath(temp_directory), true))
    throw Error(
        QStringLiteral("Es wird gerade von einem anderen Karvista-Programm eine "
                       "Datensicherung eingespielt. Bitte warten Sie, bis es fertig ist."));
  // A restore cut off earlier is put back first: its backup folder may hold the only copy
  // of the old tables.
  store::RollBackInterruptedSwap(journal);
  // Everything that can find a damaged archive happens while the tables are still open.
  try {
    ExtractCheckedArchive(zip_path, staging);
    // The user table of an older backup keeps its passwords in clear: only their hashes may
    // come back into the branch.
    store::RaiseUserTable(staging, &generator::BcryptHash);
    const QString users = staging + QStringLiteral("tops1key.adt");
    if (QFileInfo::exists(users)) CheckRestoredTable(users, QStringLiteral("tops1key"));
  } catch (...) {
    QDir(journal).removeRecursively();
    throw;
  }
  tables.close_all();
  try {
    SwapInTables(staging, branch_directory, journal);
  } catch (...) {
    // A put-back that could not finish keeps the journal for the next start.
    if (!QFileInfo::exists(store::TableSwap::MarkerPath(journal)))
      QDir(journal).removeRecursively();
    tables.open_all();
    throw;
  }
  QDir(journal).removeRecursively();
  tables.open_all();
}

}  // namespace karvista::publish
