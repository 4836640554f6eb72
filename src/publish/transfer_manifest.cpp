#include "publish/transfer_manifest.h"

#include <sys/stat.h>

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>

#include "base/sha256.h"

namespace karvista::publish {
namespace {

constexpr quint32 kMagic = 0x4b56544d;  // "KVTM"
constexpr quint32 kVersion = 2;
constexpr qint64 kDigestAtOnce = 16 * 1024;  // 1: without the local files' identities

// What changes whenever a local file is written anew: its inode (the generator writes a
// changed file as a new one), size and modification time. A rename keeps all three, so a
// site kept between publications is known without reading it.
QByteArray LocalIdentity(const QString& local) {
  struct stat st {};
  if (::stat(QFile::encodeName(local).constData(), &st) != 0 || !S_ISREG(st.st_mode))
    return QByteArray();
  return QByteArray::number(qulonglong(st.st_dev)) + ':' +
         QByteArray::number(qulonglong(st.st_ino)) + ':' + QByteArray::number(qint64(st.st_size)) +
         ':' + QByteArray::number(qint64(st.st_mtim.tv_sec)) + '.' +
         QByteArray::number(qint64(st.st_mtim.tv_nsec));
}

}  // namespace

TransferManifest::TransferManifest(QString path, QString web_space)
    : path_(std::move(path)), web_space_(std::move(web_space)) {}

void TransferManifest::Begin() {
  hasher_.reset();
  sent_.clear();
  identities_.clear();
  digests_.clear();
  skipped_ = 0;
  QFile file(path_);
  if (file.open(QIODevice::ReadOnly)) {
    QDataStream in(&file);
    quint32 magic = 0, version = 0;
    QString web_space;
    QHash<QString, QByteArray> sent;
    QHash<QString, QByteArray> identities;
    in >> magic >> version >> web_space >> sent;
    if (version == kVersion) in >> identities;
    if (in.status() == QDataStream::Ok && magic == kMagic &&
        (version == 1 || version == kVersion) && web_space == web_space_) {
      sent_ = std::move(sent);
      identities_ = std::move(identities);
    }
    file.close();
  }
  QFile::remove(path_);
}

void TransferManifest::Reset() {
  sent_.clear();
  identities_.clear();
  QFile::remove(path_);
}

QByteArray TransferManifest::DigestOf(const QString& local) {
  auto it = digests_.constFind(local);
  if (it != digests_.constEnd()) return *it;
  QFile file(local);
  QByteArray digest;
  if (file.open(QIODevice::ReadOnly)) {
    base::Sha256 hash;
    if (hash.Add(&file)) digest = hash.Result();
  }
  digests_.insert(local, digest);
  return digest;
}

bool TransferManifest::Unchanged(const QString& remote, const QString& local) {
  auto it = sent_.constFind(remote);
  if (it == sent_.constEnd()) return false;
  const QByteArray identity = LocalIdentity(local);
  if (identity.isEmpty()) return false;
  // The very file that went up (or was found equal to it) last time: not read again.
  if (identities_.value(remote) == identity) {
    ++skipped_;
    return true;
  }
  const QByteArray digest = DigestOf(local);
  if (digest.isEmpty() || digest != *it) return false;
  identities_.insert(remote, identity);
  ++skipped_;
  return true;
}

bool TransferManifest::UnchangedKey(const QString& remote, const QByteArray& key) {
  auto it = sent_.constFind(remote);
  if (key.isEmpty() || it == sent_.constEnd() || *it != "key:" + key) return false;
  ++skipped_;
  return true;
}

void TransferManifest::SentKey(const QString& remote, const QByteArray& key) {
  identities_.remove(remote);
  if (key.isEmpty())
    sent_.remove(remote);
  else
    sent_.insert(remote, "key:" + key);
}

void TransferManifest::Sent(const QString& remote, const QString& local) {
  const QByteArray identity = LocalIdentity(local);
  sent_.remove(remote);
  identities_.remove(remote);
  if (identity.isEmpty()) return;
  identities_.insert(remote, identity);
  auto known = digests_.constFind(local);
  if (known != digests_.constEnd()) {
    if (!known->isEmpty()) sent_.insert(remote, *known);
    return;
  }
  // A small file is read at once (the publisher removes some right after sending them); a
  // larger one on a thread beside the transfer, which does not wait for it.
  if (QFileInfo(local).size() <= kDigestAtOnce) {
    const QByteArray digest = DigestOf(local);
    if (!digest.isEmpty()) sent_.insert(remote, digest);
    return;
  }
  if (!hasher_) hasher_ = std::make_unique<Hasher>();
  hasher_->Add({remote, local, identity, QByteArray()});
}

void TransferManifest::TakeDigests() {
  if (!hasher_) return;
  for (const Hasher::Job& job : hasher_->Finish()) {
    // Only for the file as it was sent: a later Sent, Forget or Reset of the remote wins.
    if (job.digest.isEmpty() || identities_.value(job.remote) != job.identity) continue;
    sent_.insert(job.remote, job.digest);
    digests_.insert(job.local, job.digest);
  }
  hasher_.reset();
}

TransferManifest::~TransferManifest() = default;

TransferManifest::Hasher::Hasher() {
  const int threads = std::clamp(QThread::idealThreadCount() / 2, 1, 4);
  for (int t = 0; t < threads; ++t) threads_.emplace_back([this] { Work(); });
}

TransferManifest::Hasher::~Hasher() { Finish(); }

void TransferManifest::Hasher::Add(Job job) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(job));
  }
  wake_.notify_one();
}

std::vector<TransferManifest::Hasher::Job> TransferManifest::Hasher::Finish() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
  threads_.clear();
  std::lock_guard lock(mutex_);
  return std::move(done_);
}

void TransferManifest::Hasher::Work() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return closed_ || !queue_.empty(); });
      if (queue_.empty()) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    QFile file(job.local);
    if (file.open(QIODevice::ReadOnly)) {
      base::Sha256 hash;
      // The digest counts only for the file as it was sent.
      if (hash.Add(&file) && LocalIdentity(job.local) == job.identity) job.digest = hash.Result();
    }
    std::lock_guard lock(mutex_);
    done_.push_back(std::move(job));
  }
}

void TransferManifest::Commit() {
  TakeDigests();
  QDir().mkpath(QFileInfo(path_).absolutePath());
  QByteArray bytes;
  {
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << kMagic << kVersion << web_space_ << sent_ << identities_;
  }
  // Without a sync: a manifest lost in a crash only makes the next run send everything.
  const QString temp = path_ + QStringLiteral(".tmp");
  QFile file(temp);
  if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush()) {
    file.close();
    QFile::remove(path_);
    if (QFile::rename(temp, path_)) return;
  }
  file.close();
  QFile::remove(temp);
}

}  // namespace karvista::publish
