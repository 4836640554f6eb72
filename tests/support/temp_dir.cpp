#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace karvista::testing {

TempDir::TempDir() : dir_(QDir::tempPath() + QStringLiteral("/karvista-test-XXXXXX")) {
  EXPECT_TRUE(dir_.isValid());
}

QString TempDir::path() const { return dir_.path() + QLatin1Char('/'); }

void TempDir::Write(const QString& name, const QByteArray& content) const {
  QDir().mkpath(QFileInfo(File(name)).absolutePath());
  QFile f(File(name));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
  f.write(content);
}

QByteArray TempDir::Read(const QString& name) const {
  QFile f(File(name));
  if (!f.open(QIODevice::ReadOnly)) return QByteArray();
  return f.readAll();
}

}  // namespace karvista::testing
