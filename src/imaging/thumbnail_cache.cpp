#include <fcntl.h>
#include <sys/stat.h>

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <list>
#include <mutex>
#include <unordered_map>

#include "base/sha256.h"
#include "imaging/thumbnail.h"

namespace karvista::imaging {
namespace {

// Bumped whenever MakeThumbnail computes different pixels, so that old files are
// never served again.
constexpr char kCacheVersion[] = "t1";
// The layout of the index file (".index" in the cache folder).
constexpr quint32 kIndexMagic = 0x4b565449;  // "KVTI"
constexpr quint32 kIndexVersion = 1;

QString CacheFileName(const QByteArray& digest, int width, int height, const QString& extension) {
  return QStringLiteral("%1_%2_%3x%4%5")
      .arg(QLatin1String(kCacheVersion), QLatin1String(digest))
      .arg(width)
      .arg(height)
      .arg(extension);
}

QString CacheFileName(const QByteArray& digest, int width, int height, ImageFormat out) {
  return CacheFileName(digest, width, height, ExtensionFor(out));
}

QString WebpFileName(const QByteArray& digest, int width, int height) {
  return CacheFileName(digest, width, height, QStringLiteral(".webp"));
}

// The modification time of a file or folder in nanoseconds, -1 when it is missing.
qint64 ModificationStamp(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return -1;
  return qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// A folder's time moves with every file added, renamed or removed in it. The index file
// takes the time of its folder once it is in place, so an index whose time is that of the
// folder still describes it.
bool SetModificationStamp(const QString& path, qint64 stamp) {
  const struct timespec times[2] = {{0, UTIME_OMIT},
                                    {time_t(stamp / 1000000000), long(stamp % 1000000000)}};
  return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

// A file cut short (a crash before the file system wrote the data of a renamed file leaves
// it empty or short) does not end the way its format ends.
bool LooksComplete(const QByteArray& bytes, const QString& name) {
  if (bytes.isEmpty()) return false;
  if (name.endsWith(QLatin1String(".jpg"))) return bytes.endsWith("\xff\xd9");
  if (name.endsWith(QLatin1String(".png"))) return bytes.endsWith("IEND\xae\x42\x60\x82");
  if (name.endsWith(QLatin1String(".gif"))) return bytes.endsWith(";");
  if (name.endsWith(QLatin1String(".webp"))) {
    // "RIFF", the size of what follows, "WEBP".
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WEBP") return false;
    const auto* size = reinterpret_cast<const uchar*>(bytes.constData() + 4);
    const qint64 riff =
        qint64(size[0]) | qint64(size[1]) << 8 | qint64(size[2]) << 16 | qint64(size[3]) << 24;
    return riff + 8 == bytes.size();
  }
  return true;
}

}  // namespace

QString ThumbnailCache::Version() { return QLatin1String(kCacheVersion); }

QByteArray ThumbnailCache::ContentDigest(const QByteArray& data) {
  return base::Sha256::HexOf(data);
}

struct ThumbnailCache::Impl {
  QString directory;
  QString index_path;
  qint64 max_bytes = 0;
  mutable std::mutex mutex;
  // Least recently used first.
  std::list<QString> order;
  struct Entry {
    qint64 bytes;
    std::list<QString>::iterator position;
    // Used since the last Flush. Each use moves an entry to the end of the order, so the
    // entries of the current run are all behind those it did not use.
    bool used = false;
  };
  std::unordered_map<QString, Entry> entries;
  qint64 total = 0;
  int hits = 0;
  int misses = 0;
  bool changed = false;
  // Whether the current run used any entry; a run that used none (a second Flush) trims
  // nothing, or it would drop the working set of the run before.
  bool run_used_any = false;
  std::atomic<quint64> temp_counter{0};

  void Touch(const QString& name) {
    auto it = entries.find(name);
    if (it == entries.end()) return;
    order.splice(order.end(), order, it->second.position);
    it->second.used = true;
    run_used_any = true;
    changed = true;
  }

  void Forget(const QString& name) {
    auto it = entries.find(name);
    if (it == entries.end()) return;
    total -= it->second.bytes;
    order.erase(it->second.position);
    entries.erase(it);
    changed = true;
  }

  void Add(const QString& name, qint64 bytes, bool used) {
    Forget(name);
    order.push_back(name);
    entries[name] = {bytes, std::prev(order.end()), used};
    run_used_any = run_used_any || used;
    total += bytes;
    changed = true;
  }

  // Drops the oldest files until the cache fits, but none the current run used (they are
  // the last in the order).
  void Evict() {
    while (total > max_bytes && !order.empty() && !entries.at(order.front()).used) {
      const QString name = order.front();
      QFile::remove(directory + name);
      Forget(name);
    }
  }

  // The index of the last run, if it still describes the folder: then nothing is listed.
  bool LoadIndex() {
    QFile file(index_path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    QDataStream in(&file);
    quint32 magic = 0, version = 0;
    quint32 count = 0;
    in >> magic >> version >> count;
    if (in.status() != QDataStream::Ok || magic != kIndexMagic || version != kIndexVersion ||
        ModificationStamp(index_path) != ModificationStamp(directory)) {
      return false;
    }
    for (quint32 i = 0; i < count; ++i) {
      QString name;
      qint64 bytes = 0;
      in >> name >> bytes;
      if (in.status() != QDataStream::Ok) {
        order.clear();
        entries.clear();
        total = 0;
        return false;
      }
      Add(name, bytes, false);
    }
    changed = false;
    return true;
  }

  // Without an index: the files themselves, oldest first, as an earlier version left them.
  void ListFolder() {
    const QDir dir(directory);
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("%1_*").arg(QLatin1String(kCacheVersion))}, QDir::Files,
                          QDir::Time | QDir::Reversed);
    for (const QFileInfo& file : files) Add(file.fileName(), file.size(), false);
    // Files of an older version are never read again, nor are the temporary files of a
    // run that broke off.
    const QFileInfoList all = dir.entryInfoList({QStringLiteral("t*_*"), QStringLiteral(".tmp-*")},
                                                QDir::Files | QDir::Hidden);
    for (const QFileInfo& file : all) {
      if (!file.fileName().startsWith(QLatin1String(kCacheVersion) + QLatin1Char('_'))) {
        QFile::remove(file.absoluteFilePath());
      }
    }
    changed = true;
  }

  // The named entry's bytes; empty when there is none or it was damaged (then removed).
  QByteArray Read(const QString& name);
  bool Contains(const QString& name);
  // Writes an entry that was just made and returns its bytes.
  QByteArray Store(const QString& name, const QByteArray& thumbnail, const ThumbnailCache* owner);

  void SaveIndex() {
    if (!changed) return;
    QByteArray bytes;
    {
      QDataStream out(&bytes, QIODevice::WriteOnly);
      out << kIndexMagic << kIndexVersion << quint32(order.size());
      for (const QString& name : order) out << name << entries.at(name).bytes;
    }
    // The index is a hint (a lost one makes the next run list the folder), so it is
    // written like an entry, without a sync.
    const QString temp = directory + QStringLiteral(".tmp-index");
    QFile file(temp);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
      file.close();
      QFile::remove(temp);
      return;
    }
    file.close();
    if (::rename(QFile::encodeName(temp).constData(), QFile::encodeName(index_path).constData()) ==
            0 &&
        SetModificationStamp(index_path, ModificationStamp(directory))) {
      changed = false;
    }
  }
};

ThumbnailCache::ThumbnailCache(QString directory, qint64 max_bytes) : impl_(new Impl) {
  if (!directory.isEmpty() && !directory.endsWith(QLatin1Char('/'))) directory += QLatin1Char('/');
  impl_->directory = directory;
  impl_->index_path = directory + QStringLiteral(".index");
  impl_->max_bytes = max_bytes;
  QDir().mkpath(directory);
  std::lock_guard lock(impl_->mutex);
  // Not trimmed here: what the last run used may be more than the bound, and this run is
  // likely to want it again. Its own new files trim the oldest of the others.
  if (!impl_->LoadIndex()) impl_->ListFolder();
}

ThumbnailCache::~ThumbnailCache() { Flush(); }

void ThumbnailCache::Flush() {
  std::lock_guard lock(impl_->mutex);
  if (impl_->run_used_any) {
    impl_->Evict();
    for (auto& [name, entry] : impl_->entries) entry.used = false;
    impl_->run_used_any = false;
  }
  impl_->SaveIndex();
}

bool ThumbnailCache::Contains(const QByteArray& digest, int width, int height,
                              ImageFormat out) const {
  return impl_->Contains(CacheFileName(digest, width, height, out));
}

bool ThumbnailCache::ContainsWebp(const QByteArray& digest, int width, int height) const {
  return impl_->Contains(WebpFileName(digest, width, height));
}

bool ThumbnailCache::Impl::Contains(const QString& name) {
  std::lock_guard lock(mutex);
  // Asked for by a run that reads it soon after: kept from then on.
  if (entries.count(name) == 0) return false;
  Touch(name);
  return true;
}

QByteArray ThumbnailCache::Find(const QByteArray& digest, int width, int height, ImageFormat out) {
  return impl_->Read(CacheFileName(digest, width, height, out));
}

QByteArray ThumbnailCache::FindWebp(const QByteArray& digest, int width, int height) {
  return impl_->Read(WebpFileName(digest, width, height));
}

QByteArray ThumbnailCache::Impl::Read(const QString& name) {
  {
    std::lock_guard lock(mutex);
    if (entries.count(name) == 0) {
      ++misses;
      return QByteArray();
    }
  }
  // Read outside the lock: the pool's threads read their entries at the same time.
  QFile file(directory + name);
  QByteArray cached;
  if (file.open(QIODevice::ReadOnly)) cached = file.readAll();
  std::lock_guard lock(mutex);
  auto it = entries.find(name);
  if (it != entries.end() && cached.size() == it->second.bytes && LooksComplete(cached, name)) {
    Touch(name);
    ++hits;
    return cached;
  }
  // Removed, emptied or cut short behind our back: made again by the caller.
  if (it != entries.end()) {
    QFile::remove(directory + name);
    Forget(name);
  }
  ++misses;
  return QByteArray();
}

QByteArray ThumbnailCache::Make(const QByteArray& data, const QByteArray& digest, int width,
                                int height, ImageFormat out) {
  return impl_->Store(CacheFileName(digest, width, height, out),
                      MakeThumbnail(data, width, height, out), this);
}

QByteArray ThumbnailCache::MakeWebp(const QByteArray& data, const QByteArray& digest, int width,
                                    int height) {
  return impl_->Store(WebpFileName(digest, width, height), imaging::MakeWebp(data, width, height),
                      this);
}

QByteArray ThumbnailCache::Impl::Store(const QString& name, const QByteArray& thumbnail,
                                       const ThumbnailCache* owner) {
  // The cache can always be made again, so an entry is not synced to the disk: it is
  // written under a temporary name and renamed, and one that a crash cut short is
  // recognised by its end and made again.
  const QString temp =
      directory + QStringLiteral(".tmp-%1-%2").arg(quintptr(owner)).arg(temp_counter.fetch_add(1));
  QFile file(temp);
  if (file.open(QIODevice::WriteOnly) && file.write(thumbnail) == thumbnail.size() &&
      file.flush()) {
    file.close();
    if (::rename(QFile::encodeName(temp).constData(),
                 QFile::encodeName(directory + name).constData()) == 0) {
      std::lock_guard lock(mutex);
      Add(name, thumbnail.size(), true);
      Evict();
      return thumbnail;
    }
  }
  file.close();
  QFile::remove(temp);
  return thumbnail;
}

QByteArray ThumbnailCache::Get(const QByteArray& data, int width, int height, ImageFormat out) {
  const QByteArray digest = ContentDigest(data);
  QByteArray cached = Find(digest, width, height, out);
  if (!cached.isEmpty()) return cached;
  return Make(data, digest, width, height, out);
}

QString ThumbnailCache::directory() const { return impl_->directory; }
qint64 ThumbnailCache::max_bytes() const { return impl_->max_bytes; }

qint64 ThumbnailCache::size_on_disk() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->total;
}

int ThumbnailCache::hits() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->hits;
}

int ThumbnailCache::misses() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->misses;
}

void ThumbnailCache::Clear() {
  std::lock_guard lock(impl_->mutex);
  for (const QString& name : impl_->order) QFile::remove(impl_->directory + name);
  impl_->order.clear();
  impl_->entries.clear();
  impl_->total = 0;
  impl_->changed = true;
  QFile::remove(impl_->index_path);
}

}  // namespace karvista::imaging
