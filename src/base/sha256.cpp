#include "base/sha256.h"

#include <openssl/evp.h>

#include <QIODevice>
#include <new>

namespace karvista::base {

struct Sha256::Context {
  EVP_MD_CTX* md = nullptr;
  ~Context() { EVP_MD_CTX_free(md); }
};

Sha256::Sha256() : context_(new Context) {
  context_->md = EVP_MD_CTX_new();
  if (!context_->md || EVP_DigestInit_ex(context_->md, EVP_sha256(), nullptr) != 1)
    throw std::bad_alloc();
}

Sha256::~Sha256() = default;

void Sha256::Add(QByteArrayView data) {
  if (!data.isEmpty()) EVP_DigestUpdate(context_->md, data.data(), size_t(data.size()));
}

bool Sha256::Add(QIODevice* device) {
  QByteArray buffer(1 << 20, Qt::Uninitialized);
  for (;;) {
    const qint64 n = device->read(buffer.data(), buffer.size());
    if (n < 0) return false;
    if (n == 0) return device->atEnd();
    Add(QByteArrayView(buffer.constData(), n));
  }
}

QByteArray Sha256::Result() {
  QByteArray out(32, Qt::Uninitialized);
  unsigned int length = 0;
  EVP_DigestFinal_ex(context_->md, reinterpret_cast<unsigned char*>(out.data()), &length);
  out.truncate(int(length));
  return out;
}

QByteArray Sha256::Of(QByteArrayView data) {
  QByteArray out(32, Qt::Uninitialized);
  unsigned int length = 0;
  const char* bytes = data.isEmpty() ? "" : data.data();
  if (EVP_Digest(bytes, size_t(data.size()), reinterpret_cast<unsigned char*>(out.data()), &length,
                 EVP_sha256(), nullptr) != 1)
    throw std::bad_alloc();
  out.truncate(int(length));
  return out;
}

QByteArray Sha256::HexOf(QByteArrayView data) { return Of(data).toHex(); }

}  // namespace karvista::base
