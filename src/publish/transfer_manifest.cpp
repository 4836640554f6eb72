#include "publish/transfer_manifest.h"

#include <sys/stat.h>

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace karvista::publish {
namespace {

constexpr quint32 kMagic = 0x4b56544d;  // "KVTM"
constexpr quint32 kVersion = 2;         // 1: without the local files' identities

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
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (hash.addData(&file)) digest = hash.result();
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
  const QByteArray digest = DigestOf(local);
  identities_.remove(remote);
  if (digest.isEmpty()) {
    sent_.remove(remote);
  } else {
    sent_.insert(remote, digest);
    if (!identity.isEmpty()) identities_.insert(remote, identity);
  }
}

void TransferManifest::Commit() {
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
