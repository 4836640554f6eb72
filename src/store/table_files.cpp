#include "store/table_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "base/error.h"
#include "base/paths.h"
#include "store/schema.h"

namespace karvista::store {

namespace {

void CopyFile(const QString& from, const QString& to, bool overwrite) {
  if (QFileInfo::exists(to)) {
    if (!overwrite) return;
    if (!QFile::remove(to))
      throw Error(QStringLiteral("Die Datei %1 kann nicht ersetzt werden.").arg(to));
  }
  if (!QFile::copy(from, to))
    throw Error(QStringLiteral("Die Datei %1 kann nicht nach %2 kopiert werden.").arg(from, to));
  QFile(to).setPermissions(QFile(to).permissions() | QFileDevice::WriteOwner);
}

}  // namespace

QStringList TableFiles(const QString& directory, const QString& table) {
  const QString name = NormalizeTableName(table);
  QStringList out;
  const QDir dir(directory);
  for (const QFileInfo& f : dir.entryInfoList(QDir::Files)) {
    const QString file = f.fileName();
    const int dot = file.indexOf(QLatin1Char('.'));
    if (dot > 0 && file.left(dot).compare(name, Qt::CaseInsensitive) == 0)
      out << f.absoluteFilePath();
  }
  return out;
}

bool TableFileExists(const QString& directory, const QString& table) {
  return QFileInfo(base::WithTrailingSeparator(directory) + NormalizeTableName(table) +
                   QStringLiteral(".adt"))
      .isFile();
}

void CopyTable(const QString& from_dir, const QString& to_dir, const QString& table,
               bool overwrite) {
  const QString target = base::WithTrailingSeparator(to_dir);
  if (!QDir().mkpath(target))
    throw Error(QStringLiteral("Das Verzeichnis %1 kann nicht angelegt werden.").arg(target));
  for (const QString& file : TableFiles(from_dir, table))
    CopyFile(file, target + QFileInfo(file).fileName(), overwrite);
}

void RenameTable(const QString& directory, const QString& from, const QString& to) {
  const QString dir = base::WithTrailingSeparator(directory);
  const QString new_name = NormalizeTableName(to);
  for (const QString& file : TableFiles(dir, from)) {
    const QString name = QFileInfo(file).fileName();
    const QString target = dir + new_name + name.mid(name.indexOf(QLatin1Char('.')));
    if (QFileInfo::exists(target) && !QFile::remove(target))
      throw Error(QStringLiteral("Die Datei %1 kann nicht ersetzt werden.").arg(target));
    if (!QFile::rename(file, target))
      throw Error(
          QStringLiteral("Die Datei %1 kann nicht in %2 umbenannt werden.").arg(file, target));
  }
}

void DeleteTable(const QString& directory, const QString& table) {
  for (const QString& file : TableFiles(directory, table))
    if (!QFile::remove(file))
      throw Error(QStringLiteral("Die Datei %1 kann nicht gelöscht werden.").arg(file));
}

void CopyTableSet(const QString& from_dir, const QString& to_dir, bool overwrite) {
  const QDir dir(from_dir);
  QStringList tables;
  for (const QFileInfo& f : dir.entryInfoList({QStringLiteral("*.adt")}, QDir::Files)) {
    const QString base = f.completeBaseName().toLower();
    if (base == QStringLiteral("ads_err")) continue;
    tables << f.completeBaseName();
  }
  for (const QString& t : tables) CopyTable(from_dir, to_dir, t, overwrite);
}

}  // namespace karvista::store
