#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace karvista::platform {

// Stands in for the Windows registry: keys are sections of the INI file registry.ini in the
// data directory, values their entries. The external stock-export tool reads the values the
// program leaves there at exit.
class RegistryStore {
 public:
  // The key the program writes at exit for the stock-export tool.
  static const QString kKarvistaKey;

  // The store of the current data directory (ProgramDirectory + "registry.ini").
  RegistryStore();
  explicit RegistryStore(QString file);

  const QString& file() const { return file_; }

  // Writes every value under key at once (creating the key when missing); an existing value of
  // the key that is not named stays. Throws karvista::Error when the store cannot be written;
  // then nothing has changed.
  void WriteStrings(const QString& key, const QList<QPair<QString, QString>>& values);
  QString ReadString(const QString& key, const QString& name, const QString& def = {}) const;

 private:
  QString file_;
};

}  // namespace karvista::platform
