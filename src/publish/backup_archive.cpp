#include "publish/backup_archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

#include "base/error.h"
#include "base/paths.h"
#include "base/sha256.h"
#include "base/system_text.h"
#include "generator/server_files.h"
#include "publish/parallel_deflate.h"
#include "publish/restore_check.h"
#include "publish/zip_writer.h"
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
void MakeCached(CachedEntry& entry, int threads, const std::atomic<bool>* cancel) {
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
  zip_source_t* source = ParallelDeflateSource(z, entry.table_path, threads, cancel);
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
// the small ones each on a thread of its own. Once *cancel is true, no further one is begun
// and the one being deflated is given up.
void MakeStale(std::vector<CachedEntry*> stale, int cores,
               const std::atomic<bool>* cancel = nullptr) {
  const auto cancelled = [&] { return cancel && cancel->load(); };
  std::vector<CachedEntry*> small;
  for (CachedEntry* e : stale) {
    if (e->size > 2 * kDeflateChunk) {
      if (!cancelled()) MakeCached(*e, cores, cancel);
    } else {
      small.push_back(e);
    }
  }
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i; !cancelled() && (i = next.fetch_add(1)) < small.size();)
      MakeCached(*small[i], 1, cancel);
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

quint16 Get16(const char* p) { return qFromLittleEndian<quint16>(p); }
quint32 Get32(const char* p) { return qFromLittleEndian<quint32>(p); }
quint64 Get64(const char* p) { return qFromLittleEndian<quint64>(p); }

bool ReadAt(int file, qint64 at, char* out, qint64 n) {
  qint64 got = 0;
  while (got < n) {
    const ssize_t r = ::pread(file, out + got, size_t(n - got), at + got);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    got += r;
  }
  return true;
}

// The one entry of a cache archive and where its compressed bytes lie, read from the
// archive's own records (libzip does not tell the offset): the end record, the Zip64 end
// record where that points to one, the central directory's entry and the local header.
struct StoredEntry {
  ZipEntryHeader header;
  qint64 data_offset = 0;
};

std::optional<StoredEntry> ReadStoredEntry(int file) {
  constexpr quint32 k32 = 0xFFFFFFFFu;
  constexpr qint64 kEndRecord = 22;
  struct stat st {};
  if (::fstat(file, &st) != 0) return std::nullopt;
  const qint64 file_size = st.st_size;
  const qint64 tail_size = std::min<qint64>(file_size, kEndRecord + 0xFFFF);
  if (tail_size < kEndRecord) return std::nullopt;
  QByteArray tail(tail_size, Qt::Uninitialized);
  if (!ReadAt(file, file_size - tail_size, tail.data(), tail_size)) return std::nullopt;
  // The end record is the one whose comment (the stamp) reaches exactly to the end.
  qint64 end = -1;
  for (qint64 i = tail_size - kEndRecord; i >= 0 && end < 0; --i) {
    const char* p = tail.constData() + i;
    if (Get32(p) == 0x06054b50 && i + kEndRecord + Get16(p + 20) == tail_size) end = i;
  }
  if (end < 0) return std::nullopt;
  const char* e = tail.constData() + end;
  quint64 count = Get16(e + 10);
  quint64 directory_size = Get32(e + 12);
  quint64 directory_offset = Get32(e + 16);
  const qint64 end_offset = file_size - tail_size + end;
  if (count == 0xFFFF || directory_size == k32 || directory_offset == k32) {
    char locator[20];
    if (end_offset < 20 || !ReadAt(file, end_offset - 20, locator, 20) ||
        Get32(locator) != 0x07064b50)
      return std::nullopt;
    const quint64 record_offset = Get64(locator + 8);
    char record[56];
    if (record_offset + 56 > quint64(end_offset) ||
        !ReadAt(file, qint64(record_offset), record, 56) || Get32(record) != 0x06064b50)
      return std::nullopt;
    count = Get64(record + 32);
    directory_size = Get64(record + 40);
    directory_offset = Get64(record + 48);
  }
  if (count != 1 || directory_size < 46 || directory_offset > quint64(end_offset) ||
      directory_size > quint64(end_offset) - directory_offset)
    return std::nullopt;
  QByteArray directory(qint64(directory_size), Qt::Uninitialized);
  if (!ReadAt(file, qint64(directory_offset), directory.data(), qint64(directory_size)))
    return std::nullopt;
  const char* c = directory.constData();
  if (Get32(c) != 0x02014b50) return std::nullopt;
  const quint16 flags = Get16(c + 8);
  StoredEntry out;
  ZipEntryHeader& h = out.header;
  h.method = Get16(c + 10);
  h.dos_time = Get16(c + 12);
  h.dos_date = Get16(c + 14);
  h.crc = Get32(c + 16);
  h.compressed_size = Get32(c + 20);
  h.size = Get32(c + 24);
  const qint64 name_length = Get16(c + 28);
  const qint64 extra_length = Get16(c + 30);
  quint64 local = Get32(c + 42);
  if (46 + name_length + extra_length > qint64(directory_size)) return std::nullopt;
  h.name = QByteArray(c + 46, name_length);
  if (h.size == k32 || h.compressed_size == k32 || local == k32) {
    // The Zip64 field holds the values whose own field says 0xFFFFFFFF, in this order.
    const char* x = c + 46 + name_length;
    const char* const x_end = x + extra_length;
    bool found = false;
    while (!found && x + 4 <= x_end) {
      const qint64 length = Get16(x + 2);
      if (x + 4 + length > x_end) return std::nullopt;
      if (Get16(x) == 0x0001) {
        const char* v = x + 4;
        const char* const v_end = v + length;
        for (quint64* field : {&h.size, &h.compressed_size, &local}) {
          if (*field != k32) continue;
          if (v + 8 > v_end) return std::nullopt;
          *field = Get64(v);
          v += 8;
        }
        found = true;
      }
      x += 4 + length;
    }
    if (!found) return std::nullopt;
  }
  // Only a plain deflated entry can be copied over as it is: not encrypted, not patched.
  if ((flags & 0x0001) || (flags & 0x0020) || (flags & 0x0040) || h.method != ZIP_CM_DEFLATE)
    return std::nullopt;
  char header[30];
  if (local > directory_offset || !ReadAt(file, qint64(local), header, 30) ||
      Get32(header) != 0x04034b50)
    return std::nullopt;
  const quint64 data = local + 30 + Get16(header + 26) + Get16(header + 28);
  if (data > directory_offset || h.compressed_size > directory_offset - data) return std::nullopt;
  out.data_offset = qint64(data);
  return out;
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

BackupArchiveStream::Files::~Files() {
  for (const int handle : handles) ::close(handle);
}

BackupArchiveStream::BackupArchiveStream(const QString& directory, const QString& cache_directory,
                                         const QString& spill_path, quint64 zip64_from) {
  const QStringList files = TableSetFiles(directory);
  if (files.isEmpty()) BackupFailed(spill_path, QStringLiteral("keine Tabellen gefunden"));
  // Without a cache folder of the caller's, the entries live for this stream only: it keeps
  // them open, so the folder can go as soon as the stream is made.
  std::optional<QTemporaryDir> own;
  QString cache = cache_directory;
  bool cache_made = true;
  if (cache.isEmpty()) {
    own.emplace(QFileInfo(spill_path).absolutePath() + QStringLiteral("/sicherung-XXXXXX"));
    cache_made = own->isValid();
    cache = own->path();
  } else {
    cache_made = QDir().mkpath(cache);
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
  for (qsizetype i = 0; i < files.size(); ++i) {
    CachedEntry& e = entries[size_t(i)];
    e = EntryFor(directory, cache, files[i]);
    if (e.stamp.isEmpty())
      BackupFailed(spill_path, QStringLiteral("die Tabelle %1 ist nicht lesbar").arg(e.name));
  }

  try {
    if (!cache_made)
      throw Error(QStringLiteral("der Ordner %1 konnte nicht angelegt werden")
                      .arg(QDir::toNativeSeparators(cache)));
    std::vector<CachedEntry*> stale;
    for (CachedEntry& e : entries)
      if (!OpenCached(e)) stale.push_back(&e);
    MakeStale(stale, std::max(1, QThread::idealThreadCount()));
    // Entries of tables that are gone are not kept.
    for (const QString& name : QDir(cache).entryList({QStringLiteral("*.zip*")}, QDir::Files))
      if (!files.contains(name.section(QStringLiteral(".zip"), 0, 0))) QFile::remove(cache + name);
    for (const CachedEntry& e : entries)
      if (!e.error.isEmpty()) throw Error(e.error);
    ZipWriter writer(zip64_from);
    for (const CachedEntry& e : entries) {
      const int file = ::open(QFile::encodeName(e.cache_path).constData(), O_RDONLY | O_CLOEXEC);
      if (file < 0) throw Error(QStringLiteral("%1 ist nicht lesbar").arg(e.cache_path));
      files_.handles.push_back(file);
      // The headers read here must say what libzip found in the same archive.
      const std::optional<StoredEntry> stored = ReadStoredEntry(file);
      zip_stat_t st;
      zip_stat_init(&st);
      const bool agree = stored && zip_stat_index(e.archive, 0, 0, &st) == 0 &&
                         stored->header.name == e.name.toUtf8() && (st.valid & ZIP_STAT_CRC) &&
                         st.crc == stored->header.crc && (st.valid & ZIP_STAT_COMP_SIZE) &&
                         st.comp_size == stored->header.compressed_size &&
                         st.size == stored->header.size;
      if (!agree) throw Error(QStringLiteral("%1 ist beschädigt").arg(e.cache_path));
      pieces_.push_back(Held(writer.LocalHeader(stored->header)));
      pieces_.push_back({QByteArray(), file, stored->data_offset,
                         qint64(stored->header.compressed_size), e.cache_path});
    }
    pieces_.push_back(Held(writer.Finish()));
    size_ = qint64(writer.size());
    from_cache_ = true;
  } catch (const Error&) {
    // The backup must not fail for the sake of speed: whatever went wrong with a cached entry,
    // the cache is dropped and the tables are deflated from their files.
    pieces_.clear();
    for (const int handle : files_.handles) ::close(handle);
    files_.handles.clear();
    for (CachedEntry& e : entries) {
      if (e.archive) zip_discard(e.archive);
      e.archive = nullptr;
      if (cache_made) QFile::remove(e.cache_path);
    }
    ZipTablesPlain(directory, files, spill_path);
    TakeSpillFile(spill_path);
  }
}

BackupArchiveStream::~BackupArchiveStream() = default;

BackupArchiveStream::Piece BackupArchiveStream::Held(QByteArray bytes) {
  Piece piece;
  piece.length = bytes.size();
  piece.bytes = std::move(bytes);
  return piece;
}

void BackupArchiveStream::TakeSpillFile(const QString& spill_path) {
  const int file = ::open(QFile::encodeName(spill_path).constData(), O_RDONLY | O_CLOEXEC);
  // Once it is open, nothing of the archive stays on the disk, whatever becomes of the
  // transfer.
  QFile::remove(spill_path);
  struct stat st {};
  if (file < 0 || ::fstat(file, &st) != 0) {
    if (file >= 0) ::close(file);
    BackupFailed(
        spill_path,
        QStringLiteral("die Datei %1 ist nicht lesbar").arg(QDir::toNativeSeparators(spill_path)));
  }
  files_.handles.push_back(file);
  pieces_.push_back({QByteArray(), file, 0, qint64(st.st_size), spill_path});
  size_ = qint64(st.st_size);
  from_cache_ = false;
}

qint64 BackupArchiveStream::Read(char* buffer, qint64 max) {
  qint64 done = 0;
  while (done < max && piece_ < pieces_.size()) {
    const Piece& p = pieces_[piece_];
    if (position_ == p.length) {
      ++piece_;
      position_ = 0;
      continue;
    }
    qint64 n = std::min(max - done, p.length - position_);
    if (p.file < 0) {
      std::memcpy(buffer + done, p.bytes.constData() + position_, size_t(n));
    } else {
      n = ::pread(p.file, buffer + done, size_t(n), p.offset + position_);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        // A cache entry cut short under the running stream, or a failing disk.
        error_ = QStringLiteral("Die Datei %1 konnte nicht gelesen werden: %2")
                     .arg(QDir::toNativeSeparators(p.path),
                          n < 0 ? base::ErrnoText(errno)
                                : QStringLiteral("sie ist kürzer als erwartet"));
        return -1;
      }
    }
    done += n;
    position_ += n;
  }
  return done;
}

void ZipTableSet(const QString& directory, const QString& zip_path,
                 const QString& cache_directory) {
  BackupArchiveStream stream(directory, cache_directory, zip_path + QStringLiteral(".plain"));
  QSaveFile out(zip_path);
  if (!out.open(QIODevice::WriteOnly)) BackupFailed(zip_path, base::FileErrorText(out));
  QByteArray buffer(1 << 20, Qt::Uninitialized);
  for (;;) {
    const qint64 n = stream.Read(buffer.data(), buffer.size());
    if (n < 0) BackupFailed(zip_path, stream.error());
    if (n == 0) break;
    if (out.write(buffer.constData(), n) != n) BackupFailed(zip_path, base::FileErrorText(out));
  }
  if (!out.commit()) BackupFailed(zip_path, base::FileErrorText(out));
}

void PrepareTableEntries(const QString& copy_directory, const QStringList& files,
                         const QString& cache_directory, int threads,
                         const std::atomic<bool>* cancel) {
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
  MakeStale(stale, std::max(1, threads), cancel);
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
