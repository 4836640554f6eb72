#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <memory>

class QIODevice;

namespace karvista::base {

// SHA-256 as every digest of the program uses it (thumbnail cache keys, the transfer
// manifest, the backup's stamps): the same values as QCryptographicHash::Sha256, from
// OpenSSL's libcrypto, which uses the processor's SHA instructions where it has them
// (several times faster on the pictures and files a publication digests).
class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void Add(QByteArrayView data);
  // Reads device to its end; false when a read fails (the digest is then of no use).
  bool Add(QIODevice* device);
  QByteArray Result();  // the 32 raw bytes; ends the digest

  static QByteArray Of(QByteArrayView data);     // raw bytes
  static QByteArray HexOf(QByteArrayView data);  // lower-case hex

 private:
  struct Context;
  std::unique_ptr<Context> context_;
};

}  // namespace karvista::base
