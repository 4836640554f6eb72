#include "generator/picture_output.h"

#include <dirent.h>
#include <malloc.h>
#include <sys/stat.h>

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "base/error.h"
#include "generator/generation_context.h"
#include "generator/page_file.h"
#include "generator/picture_scaler.h"
#include "imaging/thumbnail.h"

namespace karvista::generator {

class StoredPicture {
 public:
  QString table;
  qint64 key = 0;
  QString field;
  qint64 size = 0;

  // The bytes, read on whichever thread needs them first (the run's thread or a pool's);
  // empty when they cannot be read. Read the member only after this returned.
  const QByteArray& Load(const std::function<QByteArray()>& read) {
    std::call_once(load_once_, [&] {
      if (bytes_.isEmpty()) bytes_ = read();
    });
    return bytes_;
  }
  // Bytes the run has already; before any job sees the picture.
  void SetBytes(const QByteArray& bytes) {
    bytes_ = bytes;
    std::call_once(load_once_, [] {});
  }
  const QByteArray& bytes() const { return bytes_; }

  // The content digest: from the index, or worked out once from the bytes (on a pool thread).
  QByteArray Digest() {
    std::call_once(once_, [this] {
      if (digest_.isEmpty()) digest_ = ContentDigest(bytes_);
    });
    return digest_;
  }
  bool digest_known() const { return known_; }
  void SetKnownDigest(const QByteArray& digest) {
    digest_ = digest;
    known_ = true;
  }

 private:
  QByteArray bytes_;
  std::once_flag load_once_;
  QByteArray digest_;
  bool known_ = false;
  std::once_flag once_;
};

namespace {

constexpr quint32 kIndexMagic = 0x4b565049;   // "KVPI"
constexpr quint32 kRecordMagic = 0x4b56534f;  // "KVSO"
constexpr quint32 kFormatVersion = 1;
// Input bytes that may wait for the pools at once; the run's thread waits beyond it, so a
// branch of any size keeps its memory. A few hundred photos ahead keep every core busy (the
// run's thread reads a picture far faster than a core scales it); more only hold memory.
constexpr qint64 kScalingBudget = 16LL * 1024 * 1024;
constexpr qint64 kWritingBudget = 8LL * 1024 * 1024;
// The file system creates the files of one folder one at a time, but a writer spends most
// of its time reading its picture from the table and filling the file: while one creates a
// file, the others do that. Since the pages are made on several threads, the writers are
// what a publishing run waits for; beyond six they only wait for each other.
constexpr unsigned kWriters = 6;
constexpr int kMallocArenas = 4;

QString ShortHash(const QString& text) {
  return QString::fromLatin1(
      QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

struct FileStamp {
  qint64 size = -1;
  qint64 mtime = 0;
  bool operator==(const FileStamp& o) const { return size == o.size && mtime == o.mtime; }
};

// The names of the files in a folder; empty when it cannot be read.
QSet<QString> FileNamesIn(const QString& directory) {
  QSet<QString> names;
  DIR* dir = ::opendir(QFile::encodeName(directory).constData());
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir)) {
    if (entry->d_type == DT_DIR) continue;
    names.insert(QFile::decodeName(entry->d_name));
  }
  ::closedir(dir);
  return names;
}

FileStamp StampOf(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
  return {qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// Small state files are hints: written under a temporary name and renamed, without a sync.
void WriteHint(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  const QString temp = path + QStringLiteral(".tmp");
  QFile file(temp);
  if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush()) {
    file.close();
    if (QFile::exists(path)) QFile::remove(path);
    if (QFile::rename(temp, path)) return;
  }
  file.close();
  QFile::remove(temp);
}

// A fixed set of threads that run queued jobs; Submit waits while too many bytes wait.
class WorkerPool {
 public:
  WorkerPool(unsigned threads, qint64 budget)
      : threads_wanted_(std::max(1u, threads)), budget_(budget) {}
  ~WorkerPool() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    work_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

  void Submit(qint64 weight, std::function<void()> job) {
    std::unique_lock lock(mutex_);
    if (threads_.empty()) Start();
    ++waiting_;
    space_.wait(lock, [&] { return pending_ == 0 || pending_ + weight <= budget_; });
    --waiting_;
    pending_ += weight;
    queue_.push_back({weight, std::move(job)});
    work_.notify_one();
  }

  void Wait() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return queue_.empty() && active_ == 0; });
  }

 private:
  struct Job {
    qint64 weight;
    std::function<void()> run;
  };

  void Start() {
    LimitMallocArenas();
    for (unsigned i = 0; i < threads_wanted_; ++i) threads_.emplace_back([this] { Loop(); });
  }

  // glibc gives each new thread that meets a busy heap a heap of its own, up to eight per
  // core. Pictures are decoded on one thread and their strips freed on libvips' threads, so
  // each of those heaps keeps its own free pieces: with a thread per core that is most of
  // a cold run's memory. A few shared heaps cost no measurable time, since the threads
  // spend theirs in the codecs, not in malloc. Once per process, before the threads start.
  static void LimitMallocArenas() {
    static std::once_flag once;
    std::call_once(once, [] { mallopt(M_ARENA_MAX, kMallocArenas); });
  }

  void Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
      work_.wait(lock, [&] { return stop_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping
      Job job = std::move(queue_.front());
      queue_.pop_front();
      ++active_;
      lock.unlock();
      job.run();  // jobs catch what they throw
      job.run = nullptr;
      lock.lock();
      --active_;
      pending_ -= job.weight;
      // Those waiting to submit are woken when half the budget is free, not after every job:
      // a wake-up costs more than the job of a small file.
      if (waiting_ > 0 && pending_ <= budget_ / 2) space_.notify_all();
      if (queue_.empty() && active_ == 0) idle_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable work_, space_, idle_;
  std::deque<Job> queue_;
  std::vector<std::thread> threads_;
  const unsigned threads_wanted_;
  const qint64 budget_;
  qint64 pending_ = 0;
  int waiting_ = 0;  // threads waiting in Submit
  int active_ = 0;
  bool stop_ = false;
};

}  // namespace

namespace {

struct IndexEntry {
  qint64 size = 0;
  QByteArray digest;
};
struct TableState {
  QByteArray stamp;      // as noted by the last run
  QByteArray stamp_now;  // at the first use in this run
  bool checked = false;
  bool trusted = false;
  QHash<QString, IndexEntry> entries;  // "key/field"
};

// The picture index of a source in the scaler's state folder; empty when none is kept.
QString IndexPathOf(const SiteSource& source, const PictureScaler* scaler) {
  const QString state = scaler ? scaler->StateDirectory() : QString();
  const QString identity = source.Identity();
  if (state.isEmpty() || identity.isEmpty()) return QString();
  return state + QStringLiteral("bilder-") + ShortHash(identity) + QStringLiteral(".idx");
}

// The tables of the index file; nothing when it is missing or damaged.
std::optional<QHash<QString, TableState>> LoadIndex(const QString& path) {
  QFile file(path);
  if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
  QDataStream in(&file);
  quint32 magic = 0, version = 0, count = 0;
  in >> magic >> version >> count;
  if (magic != kIndexMagic || version != kFormatVersion) return std::nullopt;
  QHash<QString, TableState> loaded;
  for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
    QString name;
    TableState state;
    quint32 n = 0;
    in >> name >> state.stamp >> n;
    for (quint32 j = 0; j < n && in.status() == QDataStream::Ok; ++j) {
      QString key;
      IndexEntry entry;
      in >> key >> entry.size >> entry.digest;
      state.entries.insert(key, entry);
    }
    loaded.insert(name, state);
  }
  if (in.status() != QDataStream::Ok) return std::nullopt;
  return loaded;
}

// The tables with a stamp go into the index file.
void SaveIndex(const QString& path, const QHash<QString, TableState>& tables) {
  if (path.isEmpty()) return;
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  quint32 count = 0;
  for (auto it = tables.cbegin(); it != tables.cend(); ++it)
    if (!it->stamp.isEmpty()) ++count;
  out << kIndexMagic << kFormatVersion << count;
  for (auto it = tables.cbegin(); it != tables.cend(); ++it) {
    if (it->stamp.isEmpty()) continue;
    out << it.key() << it->stamp << quint32(it->entries.size());
    for (auto e = it->entries.cbegin(); e != it->entries.cend(); ++e)
      out << e.key() << e->size << e->digest;
  }
  WriteHint(path, bytes);
}

}  // namespace

void KeepPictureIndexAcross(const SiteSource& source, const PictureScaler* scaler,
                            const std::function<void()>& change) {
  const QString path = IndexPathOf(source, scaler);
  std::optional<QHash<QString, TableState>> tables = LoadIndex(path);
  if (!tables) {
    change();
    return;
  }
  QHash<QString, QByteArray> before;
  for (auto it = tables->cbegin(); it != tables->cend(); ++it)
    before.insert(it.key(), source.TableStamp(it.key()));
  change();
  bool changed = false;
  for (auto it = tables->begin(); it != tables->end(); ++it) {
    const QByteArray& was = before.value(it.key());
    // Only a table that nothing else changed since the run noted it.
    if (was.isEmpty() || was != it->stamp) continue;
    const QByteArray now = source.TableStamp(it.key());
    if (now.isEmpty() || now == was) continue;
    it->stamp = now;
    changed = true;
  }
  if (changed) SaveIndex(path, *tables);
}

struct PictureOutput::Impl {
  const SiteSource& source;
  PictureScaler* scaler;
  QString index_path;   // picture index of the source; empty: none kept
  QString record_path;  // output record of the site folder; empty: none kept
  struct RecordEntry {
    QByteArray identity;
    FileStamp stamp;
  };

  std::mutex mutex;  // guards tables' entries, new_record, failure, counters
  QHash<QString, TableState> tables;
  QHash<QString, RecordEntry> old_record;  // read-only during the run
  // What each output folder held when the run first looked at it. A file of the record that
  // is not there needs no look of its own: into an emptied folder, where nothing is in place,
  // asking for each missing file waits for the writers creating the others in that folder.
  std::mutex listing_mutex;
  QHash<QString, QSet<QString>> listed;
  QHash<QString, RecordEntry> new_record;
  std::optional<QString> failure;
  int kept = 0;
  std::atomic<int> read = 0;

  struct Retry {
    QString path;
    PictureHandle picture;
    int width, height;
    QString extension;
  };
  std::vector<Retry> retries;

  // From the first picture scaled on (a run that scales nothing never starts libvips).
  std::once_flag scaling_started;
  std::optional<imaging::PictureAtATimeScope> one_thread_per_picture;
  // Scaling runs on every core. Files that are only written go to threads of their own
  // (kWriters), each reading the picture it writes.
  WorkerPool pool{std::thread::hardware_concurrency(), kScalingBudget};
  WorkerPool writer{kWriters, kWritingBudget};

  Impl(const SiteSource& s, PictureScaler* sc) : source(s), scaler(sc) {}

  static QString EntryKey(qint64 key, const QString& field) {
    return QString::number(key) + QLatin1Char('/') + field.toLower();
  }

  void LoadRecord() {
    QFile file(record_path);
    if (record_path.isEmpty() || !file.open(QIODevice::ReadOnly)) return;
    QDataStream in(&file);
    quint32 magic = 0, version = 0, count = 0;
    in >> magic >> version >> count;
    if (magic != kRecordMagic || version != kFormatVersion) return;
    QHash<QString, RecordEntry> loaded;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
      QString path;
      RecordEntry entry;
      in >> path >> entry.identity >> entry.stamp.size >> entry.stamp.mtime;
      loaded.insert(path, entry);
    }
    if (in.status() == QDataStream::Ok) old_record = std::move(loaded);
  }

  void SaveRecord() {
    if (record_path.isEmpty()) return;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << kRecordMagic << kFormatVersion << quint32(new_record.size());
    for (auto it = new_record.cbegin(); it != new_record.cend(); ++it)
      out << it.key() << it->identity << it->stamp.size << it->stamp.mtime;
    WriteHint(record_path, bytes);
  }

  // True when path still holds what identity stands for; then it is noted as kept.
  bool InPlace(const QString& path, const QByteArray& identity) {
    auto it = old_record.constFind(path);
    if (it == old_record.constEnd() || it->identity != identity) return false;
    if (!Listed(path)) return false;
    if (!(StampOf(path) == it->stamp)) return false;
    std::lock_guard lock(mutex);
    new_record.insert(path, *it);
    ++kept;
    return true;
  }

  bool Listed(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString directory = slash < 0 ? QStringLiteral(".") : path.left(slash);
    std::lock_guard lock(listing_mutex);
    auto it = listed.find(directory);
    if (it == listed.end()) it = listed.insert(directory, FileNamesIn(directory));
    return it->contains(path.mid(slash + 1));
  }

  void Write(const QString& path, const QByteArray& bytes, const QByteArray& identity) {
    qint64 mtime = 0;
    PageFile::WriteWholeFile(path, bytes, &mtime);
    if (identity.isEmpty()) return;
    std::lock_guard lock(mutex);
    new_record.insert(path, {identity, {bytes.size(), mtime}});
  }

  void NoteDigest(const PictureHandle& picture) {
    if (picture->digest_known()) return;
    const QByteArray digest = picture->Digest();
    std::lock_guard lock(mutex);
    auto it = tables.find(picture->table);
    if (it != tables.end() && !it->stamp_now.isEmpty())
      it->entries.insert(EntryKey(picture->key, picture->field), {picture->size, digest});
  }

  void Fail(const QString& message) {
    std::lock_guard lock(mutex);
    if (!failure) failure = message;
  }

  // A job on a pool; a failure is kept for the run's thread.
  void Queue(qint64 weight, std::function<void()> job, bool scaling = false) {
    {
      std::lock_guard lock(mutex);
      if (failure) throw Error(*failure);
    }
    (scaling ? pool : writer).Submit(weight, [this, job = std::move(job)] {
      try {
        job();
      } catch (const Error& e) {
        Fail(e.message());
      } catch (const std::exception& e) {
        Fail(QString::fromLocal8Bit(e.what()));
      }
    });
  }

  // Reads the bytes of a picture that so far was known by its digest only; on any thread.
  bool EnsureBytes(const PictureHandle& picture) {
    return !picture
                ->Load([&] {
                  ++read;
                  return source.Blob(picture->table, picture->key, picture->field);
                })
                .isEmpty();
  }

  static QByteArray ScaledIdentity(const QByteArray& digest, int width, int height,
                                   const QString& extension) {
    return "s" + QByteArray::number(width) + 'x' + QByteArray::number(height) +
           extension.toLower().toUtf8() + ':' + digest;
  }

  void QueueScale(const QString& path, const PictureHandle& picture, int width, int height,
                  const QString& extension) {
    std::call_once(scaling_started, [this] { one_thread_per_picture.emplace(); });
    Queue(
        picture->bytes().size(),
        [this, path, picture, width, height, extension] {
          const QByteArray digest = picture->Digest();
          NoteDigest(picture);
          const QByteArray identity = ScaledIdentity(digest, width, height, extension);
          if (InPlace(path, identity)) return;
          QByteArray out = scaler->ScaleKnown(picture->bytes(), digest, width, height, extension);
          // A WebP copy that cannot be made is left out (the page offers the JPEG beside it);
          // it never holds the stored bytes of another format.
          if (out.isEmpty() && extension.compare(QLatin1String(".webp"), Qt::CaseInsensitive) == 0)
            return;
          if (out.isEmpty()) out = picture->bytes();
          Write(path, out, identity);
        },
        true);
  }
};

PictureOutput::PictureOutput(const SiteSource& source, const QString& site_directory,
                             PictureScaler* scaler)
    : impl_(new Impl(source, scaler)) {
  const QString state = scaler ? scaler->StateDirectory() : QString();
  impl_->index_path = IndexPathOf(source, scaler);
  if (!state.isEmpty() && !site_directory.isEmpty()) {
    impl_->record_path = state + QStringLiteral("ausgabe-") +
                         ShortHash(QDir(site_directory).absolutePath()) + QStringLiteral(".idx");
  }
  if (auto tables = LoadIndex(impl_->index_path)) impl_->tables = std::move(*tables);
  impl_->LoadRecord();
}

PictureOutput::~PictureOutput() {
  impl_->pool.Wait();
  impl_->writer.Wait();
}

PictureHandle PictureOutput::Open(const QString& table, const SiteRow& row, const QString& field) {
  const qint64 size = row.BlobSize(field);
  if (size <= 0) return nullptr;
  auto picture = std::make_shared<StoredPicture>();
  picture->table = table.toLower();
  picture->key = row.key();
  picture->field = field;
  picture->size = size;
  {
    std::lock_guard lock(impl_->mutex);
    TableState& t = impl_->tables[picture->table];
    if (!t.checked) {
      t.checked = true;
      t.stamp_now = impl_->source.TableStamp(table);
      t.trusted = !t.stamp_now.isEmpty() && t.stamp_now == t.stamp;
      if (!t.trusted) t.entries.clear();
    }
    if (t.trusted) {
      auto it = t.entries.constFind(Impl::EntryKey(picture->key, field));
      if (it != t.entries.constEnd() && it->size == size) {
        picture->SetKnownDigest(it->digest);
        return picture;
      }
    }
  }
  if (!impl_->EnsureBytes(picture)) return nullptr;  // a picture that cannot be read is left out
  return picture;
}

void PictureOutput::Save(const QString& path, const PictureHandle& picture) {
  if (!picture) return;
  if (picture->digest_known()) {
    const QByteArray identity = "b:" + picture->Digest();
    if (impl_->InPlace(path, identity)) return;
    // Read where it is written: the run's thread goes on with the pages meanwhile. Waiting,
    // the job holds no bytes of its own (they are read when it runs), so it does not count
    // against the budget.
    impl_->Queue(0, [this, path, picture, identity] {
      Impl& d = *impl_;
      if (d.EnsureBytes(picture)) d.Write(path, picture->bytes(), identity);
    });
    return;
  }
  impl_->Queue(picture->bytes().size(), [this, path, picture] {
    Impl& d = *impl_;
    d.NoteDigest(picture);
    const QByteArray identity = "b:" + picture->Digest();
    if (d.InPlace(path, identity)) return;
    d.Write(path, picture->bytes(), identity);
  });
}

void PictureOutput::SaveScaled(const QString& path, const PictureHandle& picture, int width,
                               int height, const QString& extension) {
  if (!picture) return;
  if (!impl_->scaler) {
    Save(path, picture);
    return;
  }
  if (picture->digest_known()) {
    const QByteArray digest = picture->Digest();
    const QByteArray identity = Impl::ScaledIdentity(digest, width, height, extension);
    if (impl_->InPlace(path, identity)) return;
    if (impl_->scaler->HasScaled(digest, width, height, extension)) {
      impl_->Queue(0, [this, path, picture, digest, identity, width, height, extension] {
        Impl& d = *impl_;
        const QByteArray out = d.scaler->Scaled(digest, width, height, extension);
        if (out.isEmpty()) {
          // Dropped from the cache meanwhile: scaled again once the picture is read.
          std::lock_guard lock(d.mutex);
          d.retries.push_back({path, picture, width, height, extension});
          return;
        }
        d.Write(path, out, identity);
      });
      return;
    }
    if (!impl_->EnsureBytes(picture)) return;
  }
  impl_->QueueScale(path, picture, width, height, extension);
}

bool PictureOutput::HasScaled(const PictureHandle& picture, int width, int height,
                              const QString& extension) const {
  return picture && impl_->scaler && picture->digest_known() &&
         impl_->scaler->HasScaled(picture->Digest(), width, height, extension);
}

QByteArray PictureOutput::Bytes(const PictureHandle& picture) {
  if (!picture || !impl_->EnsureBytes(picture)) return {};
  return picture->bytes();
}

void PictureOutput::SaveBytes(const QString& path, const QByteArray& bytes) {
  impl_->Queue(bytes.size(), [path, bytes] { PageFile::WriteWholeFile(path, bytes); });
}

void PictureOutput::SaveScaledBytes(const QString& path, const QByteArray& bytes, int width,
                                    int height, const QString& extension) {
  if (!impl_->scaler) {
    SaveBytes(path, bytes);
    return;
  }
  auto picture = std::make_shared<StoredPicture>();
  picture->SetBytes(bytes);
  picture->size = bytes.size();
  impl_->QueueScale(path, picture, width, height, extension);
}

void PictureOutput::Finish() {
  Impl& d = *impl_;
  d.pool.Wait();
  d.writer.Wait();
  std::vector<Impl::Retry> retries;
  {
    std::lock_guard lock(d.mutex);
    retries.swap(d.retries);
  }
  for (const Impl::Retry& r : retries) {
    if (d.failure) break;
    if (d.EnsureBytes(r.picture)) d.QueueScale(r.path, r.picture, r.width, r.height, r.extension);
  }
  d.pool.Wait();
  d.writer.Wait();
  // A table that changed while the run read it is not trusted next time.
  for (auto it = d.tables.begin(); it != d.tables.end(); ++it) {
    if (!it->checked) continue;
    const QByteArray after = d.source.TableStamp(it.key());
    if (after.isEmpty() || after != it->stamp_now) {
      it->stamp.clear();
      it->entries.clear();
    } else {
      it->stamp = it->stamp_now;
    }
  }
  SaveIndex(d.index_path, d.tables);
  d.SaveRecord();
  if (d.scaler) d.scaler->Flush();
  if (d.failure) throw Error(*d.failure);
}

int PictureOutput::files_kept() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->kept;
}

int PictureOutput::pictures_read() const { return impl_->read; }

void SavePictureFile(GenerationContext& ctx, const QString& relative,
                     const PictureHandle& picture) {
  if (!picture) return;
  const QString path = ctx.ClaimOutputPath(relative);
  if (!path.isEmpty()) ctx.pictures().Save(path, picture);
}

void SaveScaledPictureFile(GenerationContext& ctx, const QString& relative,
                           const PictureHandle& picture, int width, int height,
                           const QString& extension) {
  if (!picture) return;
  const QString path = ctx.ClaimOutputPath(relative);
  if (!path.isEmpty()) ctx.pictures().SaveScaled(path, picture, width, height, extension);
}

void SaveScaledPictureFile(GenerationContext& ctx, const QString& relative, const QByteArray& bytes,
                           int width, int height, const QString& extension) {
  const QString path = ctx.ClaimOutputPath(relative);
  if (!path.isEmpty()) ctx.pictures().SaveScaledBytes(path, bytes, width, height, extension);
}

}  // namespace karvista::generator
