#include "platform/registry_store.h"

#include <QFile>
#include <cstdio>

#include "base/error.h"
#include "base/ini_file.h"
#include "base/paths.h"

namespace karvista::platform {

const QString RegistryStore::kKarvistaKey =
    QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Mereon\\Karvista");

RegistryStore::RegistryStore()
    : RegistryStore(base::ProgramDirectory() + QStringLiteral("registry.ini")) {}

RegistryStore::RegistryStore(QString file) : file_(std::move(file)) {}

void RegistryStore::WriteStrings(const QString& key, const QList<QPair<QString, QString>>& values) {
  // The values are set on a copy that then replaces the store in one rename, so the stock
  // tool never sees half of them.
  const QString work = file_ + QStringLiteral(".neu");
  QFile::remove(work);
  if (QFile::exists(file_) && !QFile::copy(file_, work)) {
    throw Error(QStringLiteral("Die Datei %1 kann nicht gelesen werden.").arg(file_));
  }
  try {
    base::IniFile ini(work);
    for (const auto& [name, value] : values) ini.WriteString(key, name, value);
  } catch (...) {
    QFile::remove(work);
    throw;
  }
  if (std::rename(QFile::encodeName(work).constData(), QFile::encodeName(file_).constData()) != 0) {
    QFile::remove(work);
    throw Error(QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(file_));
  }
}

QString RegistryStore::ReadString(const QString& key, const QString& name,
                                  const QString& def) const {
  return base::IniFile(file_).ReadString(key, name, def);
}

}  // namespace karvista::platform
