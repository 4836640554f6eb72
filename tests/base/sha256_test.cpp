#include "base/sha256.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QTemporaryFile>
#include <algorithm>

namespace karvista::base {
namespace {

QByteArray Sizes(int n) {
  QByteArray data(n, Qt::Uninitialized);
  for (int i = 0; i < n; ++i) data[i] = char((i * 131 + 7) & 0xff);
  return data;
}

// The digests key caches and manifests written with Qt's SHA-256: the values must be the same,
// also across the buffer size of the device path (1 MiB) and in pieces.
TEST(Sha256Test, GivesQtsValuesWholeInPiecesAndFromADevice) {
  for (int n : {0, 1, 3, 55, 56, 64, 65, 1 << 20, (1 << 20) + 1, 3 * (1 << 20) + 17}) {
    SCOPED_TRACE(n);
    const QByteArray data = Sizes(n);
    const QByteArray qt = QCryptographicHash::hash(data, QCryptographicHash::Sha256);
    EXPECT_EQ(Sha256::Of(data), qt);
    EXPECT_EQ(Sha256::HexOf(data), qt.toHex());

    Sha256 pieces;
    for (int at = 0; at < n; at += 1000)
      pieces.Add(QByteArrayView(data.constData() + at, std::min(1000, n - at)));
    EXPECT_EQ(pieces.Result(), qt);

    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write(data);
    file.seek(0);
    Sha256 device;
    EXPECT_TRUE(device.Add(&file));
    EXPECT_EQ(device.Result(), qt);
  }
}

TEST(Sha256Test, AFailingDeviceIsReported) {
  QBuffer closed;  // not open: every read fails
  Sha256 hash;
  EXPECT_FALSE(hash.Add(&closed));
}

}  // namespace
}  // namespace karvista::base
