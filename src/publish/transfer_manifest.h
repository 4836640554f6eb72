#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace karvista::publish {

// What the web space got at the last complete publication of a branch: for each remote
// file the digest of what was sent. A publication sends only the files whose content
// differs, so one with nothing changed sends next to nothing. The manifest belongs to one
// web space (server, user, start directory); for another one it counts as empty.
//
// It holds only after a complete run: Begin takes it off the disk, so a run that breaks
// off (or a crash) leaves none, and the next publication sends everything again, as does
// one with SafeMode (Reset).
class TransferManifest {
 public:
  TransferManifest(QString path, QString web_space);
  ~TransferManifest();
  TransferManifest(const TransferManifest&) = delete;
  TransferManifest& operator=(const TransferManifest&) = delete;

  // Reads the manifest of the last complete run and removes its file.
  void Begin();
  // Forgets everything: every file goes.
  void Reset();
  // True when the server holds local's content as remote (a path below the start
  // directory) already. Reads the local file, unless it is the very file (same inode, size
  // and modification time) that went up or was found equal last time.
  bool Unchanged(const QString& remote, const QString& local);
  // Notes that local went up as remote / that remote was deleted on the server. The digest
  // of a larger file is worked out on threads of its own while the transfer goes on.
  void Sent(const QString& remote, const QString& local);
  // The same for a file whose content the caller names by a key of its own, so that a large
  // file made afresh from unchanged sources needs neither be made nor read to be known
  // (the backup of an unchanged table set). Keys never match a file's digest.
  bool UnchangedKey(const QString& remote, const QByteArray& key);
  void SentKey(const QString& remote, const QByteArray& key);
  void Forget(const QString& remote) {
    sent_.remove(remote);
    identities_.remove(remote);
  }
  // Writes the manifest after a complete run (once the digests are all there).
  void Commit();

  int skipped() const { return skipped_; }

 private:
  QByteArray DigestOf(const QString& local);
  void TakeDigests();

  // Digests of sent files, worked out beside the transfer.
  class Hasher {
   public:
    struct Job {
      QString remote;
      QString local;
      QByteArray identity;  // of the local file when it was sent
      QByteArray digest;    // empty when it could not be read, or changed since
    };
    Hasher();
    ~Hasher();
    void Add(Job job);
    // Waits for every job; returns them with their digests.
    std::vector<Job> Finish();

   private:
    void Work();
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    std::vector<Job> done_;
    bool closed_ = false;
    std::vector<std::thread> threads_;
  };
  std::unique_ptr<Hasher> hasher_;

  QString path_;
  QString web_space_;
  QHash<QString, QByteArray> sent_;        // remote path -> digest
  QHash<QString, QByteArray> identities_;  // remote path -> the local file's identity
  QHash<QString, QByteArray> digests_;     // local path -> digest, worked out once per run
  int skipped_ = 0;
};

}  // namespace karvista::publish
