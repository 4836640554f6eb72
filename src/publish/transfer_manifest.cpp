#include "publish/transfer_manifest.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace karvista::publish {
namespace {

constexpr quint32 kMagic = 0x4b56544d;  // "KVTM"
constexpr quint32 kVersion = 1;

}  // namespace

TransferManifest::TransferManifest(QString path, QString web_space)
    : path_(std::move(path)), web_space_(std::move(web_space)) {}

void TransferManifest::Begin() {
  sent_.clear();
  digests_.clear();
  skipped_ = 0;
  QFile file(path_);
  if (file.open(QIODevice::ReadOnly)) {
    QDataStream in(&file);
    quint32 magic = 0, version = 0;
    QString web_space;
    QHash<QString, QByteArray> sent;
    in >> magic >> version >> web_space >> sent;
    if (in.status() == QDataStream::Ok && magic == kMagic && version == kVersion &&
        web_space == web_space_) {
      sent_ = std::move(sent);
    }
    file.close();
  }
  QFile::remove(path_);
}

void TransferManifest::Reset() {
  sent_.clear();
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
  const QByteArray digest = DigestOf(local);
  if (digest.isEmpty() || digest != *it) return false;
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
  if (key.isEmpty())
    sent_.remove(remote);
  else
    sent_.insert(remote, "key:" + key);
}

void TransferManifest::Sent(const QString& remote, const QString& local) {
  const QByteArray digest = DigestOf(local);
  if (digest.isEmpty())
    sent_.remove(remote);
  else
    sent_.insert(remote, digest);
}

void TransferManifest::Commit() {
  QDir().mkpath(QFileInfo(path_).absolutePath());
  QByteArray bytes;
  {
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << kMagic << kVersion << web_space_ << sent_;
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
