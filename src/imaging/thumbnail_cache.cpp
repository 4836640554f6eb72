#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <list>
#include <mutex>
#include <unordered_map>

#include "imaging/thumbnail.h"

namespace karvista::imaging {
namespace {

// Bumped whenever MakeThumbnail computes different pixels, so that old files are
// never served again.
constexpr char kCacheVersion[] = "t1";

QString CacheFileName(const QByteArray& data, int width, int height, ImageFormat out) {
  const QByteArray hash = QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
  return QStringLiteral("%1_%2_%3x%4%5")
      .arg(QLatin1String(kCacheVersion), QLatin1String(hash))
      .arg(width)
      .arg(height)
      .arg(ExtensionFor(out));
}

}  // namespace

struct ThumbnailCache::Impl {
  QString directory;
  qint64 max_bytes = 0;
  mutable std::mutex mutex;
  // Least recently used first.
  std::list<QString> order;
  struct Entry {
    qint64 bytes;
    std::list<QString>::iterator position;
  };
  std::unordered_map<QString, Entry> entries;
  qint64 total = 0;
  int hits = 0;
  int misses = 0;

  void Touch(const QString& name) {
    auto it = entries.find(name);
    if (it == entries.end()) return;
    order.splice(order.end(), order, it->second.position);
  }

  void Forget(const QString& name) {
    auto it = entries.find(name);
    if (it == entries.end()) return;
    total -= it->second.bytes;
    order.erase(it->second.position);
    entries.erase(it);
  }

  void Add(const QString& name, qint64 bytes) {
    Forget(name);
    order.push_back(name);
    entries[name] = {bytes, std::prev(order.end())};
    total += bytes;
  }

  // Drops the oldest files until the cache fits; the newest one always stays.
  void Evict() {
    while (total > max_bytes && order.size() > 1) {
      const QString name = order.front();
      QFile::remove(directory + name);
      Forget(name);
    }
  }
};

ThumbnailCache::ThumbnailCache(QString directory, qint64 max_bytes) : impl_(new Impl) {
  if (!directory.isEmpty() && !directory.endsWith(QLatin1Char('/'))) directory += QLatin1Char('/');
  impl_->directory = directory;
  impl_->max_bytes = max_bytes;
  QDir().mkpath(directory);
  // Files of an earlier run count, oldest use first, so the bound holds across runs.
  QFileInfoList files =
      QDir(directory).entryInfoList({QStringLiteral("%1_*").arg(QLatin1String(kCacheVersion))},
                                    QDir::Files, QDir::Time | QDir::Reversed);
  for (const QFileInfo& file : files) impl_->Add(file.fileName(), file.size());
  // Files of an older version are never read again.
  const QFileInfoList all = QDir(directory).entryInfoList({QStringLiteral("t*_*")}, QDir::Files);
  for (const QFileInfo& file : all) {
    if (!file.fileName().startsWith(QLatin1String(kCacheVersion) + QLatin1Char('_'))) {
      QFile::remove(file.absoluteFilePath());
    }
  }
  std::lock_guard lock(impl_->mutex);
  impl_->Evict();
}

ThumbnailCache::~ThumbnailCache() = default;

QByteArray ThumbnailCache::Get(const QByteArray& data, int width, int height, ImageFormat out) {
  const QString name = CacheFileName(data, width, height, out);
  const QString path = impl_->directory + name;
  {
    std::lock_guard lock(impl_->mutex);
    if (impl_->entries.count(name) != 0) {
      QFile file(path);
      if (file.open(QIODevice::ReadOnly)) {
        QByteArray cached = file.readAll();
        if (!cached.isEmpty()) {
          impl_->Touch(name);
          ++impl_->hits;
          file.close();
          // The file time carries the use order into the next run.
          QFile touch(path);
          if (touch.open(QIODevice::ReadWrite)) {
            touch.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
          }
          return cached;
        }
      }
      impl_->Forget(name);  // removed or emptied behind our back
    }
    ++impl_->misses;
  }
  // Scaling runs outside the lock so that the pool's threads scale in parallel.
  const QByteArray thumbnail = MakeThumbnail(data, width, height, out);
  QSaveFile file(path);
  if (file.open(QIODevice::WriteOnly) && file.write(thumbnail) == thumbnail.size() &&
      file.commit()) {
    std::lock_guard lock(impl_->mutex);
    impl_->Add(name, thumbnail.size());
    impl_->Evict();
  }
  return thumbnail;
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
}

}  // namespace karvista::imaging
