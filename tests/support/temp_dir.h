#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace karvista::testing {

// A fresh directory for one test, removed afterwards; path() ends in '/'.
class TempDir {
 public:
  TempDir();
  QString path() const;
  QString File(const QString& name) const { return path() + name; }
  void Write(const QString& name, const QByteArray& content) const;
  QByteArray Read(const QString& name) const;

 private:
  QTemporaryDir dir_;
};

}  // namespace karvista::testing
