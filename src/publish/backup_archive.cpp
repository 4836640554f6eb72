#include "publish/backup_archive.h"

#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "base/error.h"

namespace karvista::publish {
namespace {

const QString kDamaged = QStringLiteral("Datensicherung beschädigt");

bool IsTableName(const QString& name) {
  return name.endsWith(QStringLiteral(".adt"), Qt::CaseInsensitive) &&
         name.compare(QStringLiteral("ads_err.adt"), Qt::CaseInsensitive) != 0;
}

// An entry name that stays inside the directory it is extracted into.
bool IsPlainTableEntry(const QString& name) {
  return IsTableName(name) && !name.contains(QLatin1Char('/')) &&
         !name.contains(QLatin1Char('\\')) && !name.startsWith(QLatin1Char('.')) && name.size() > 4;
}

QString ZipError(zip_t* archive) { return QString::fromUtf8(zip_strerror(archive)); }

struct Archive {
  zip_t* z = nullptr;
  ~Archive() {
    if (z) zip_discard(z);
  }
};

// Opens and walks the archive; calls sink(name, data) for every entry after its checksum
// was verified.
QStringList ReadArchive(const QString& zip_path,
                        const std::function<void(const QString&, const QByteArray&)>& sink) {
  int error = 0;
  Archive archive;
  archive.z = zip_open(QFile::encodeName(zip_path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (!archive.z) throw Error(kDamaged);
  const zip_int64_t count = zip_get_num_entries(archive.z, 0);
  if (count <= 0) throw Error(kDamaged);
  QStringList names;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive.z, zip_uint64_t(i), 0, &st) != 0) throw Error(kDamaged);
    const QString name = QString::fromUtf8(st.name);
    if (!IsPlainTableEntry(name) || names.contains(name, Qt::CaseInsensitive)) {
      throw Error(kDamaged);
    }
    zip_file_t* file = zip_fopen_index(archive.z, zip_uint64_t(i), 0);
    if (!file) throw Error(kDamaged);
    QByteArray data;
    char buffer[65536];
    zip_int64_t n;
    while ((n = zip_fread(file, buffer, sizeof buffer)) > 0) data.append(buffer, qsizetype(n));
    // libzip checks the CRC when the end of the entry is read; a mismatch ends in n < 0.
    const bool ok = n == 0 && zip_fclose(file) == 0;
    if (!ok) throw Error(kDamaged);
    if ((st.valid & ZIP_STAT_SIZE) && zip_uint64_t(data.size()) != st.size) {
      throw Error(kDamaged);
    }
    if (sink) sink(name, data);
    names << name;
  }
  return names;
}

bool MoveFile(const QString& from, const QString& to) {
  QFile::remove(to);
  return QFile::rename(from, to);
}

}  // namespace

QStringList TableSetFiles(const QString& directory) {
  QStringList out;
  const QDir dir(directory);
  for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
    if (IsTableName(name)) out << name;
  }
  return out;
}

void ZipTableSet(const QString& directory, const QString& zip_path) {
  const QStringList files = TableSetFiles(directory);
  auto fail = [&](const QString& why) {
    QFile::remove(zip_path);
    throw Error(QStringLiteral("Die Datensicherung konnte nicht erzeugt werden: ") + why);
  };
  int error = 0;
  zip_t* z = zip_open(QFile::encodeName(zip_path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!z) {
    zip_error_t e;
    zip_error_init_with_code(&e, error);
    const QString why = QString::fromUtf8(zip_error_strerror(&e));
    zip_error_fini(&e);
    fail(why);
  }
  for (const QString& name : files) {
    const QByteArray path = QFile::encodeName(QDir(directory).filePath(name));
    zip_source_t* source = zip_source_file(z, path.constData(), 0, -1);
    if (!source) {
      const QString why = ZipError(z);
      zip_discard(z);
      fail(why);
    }
    const zip_int64_t index =
        zip_file_add(z, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
      zip_source_free(source);
      const QString why = ZipError(z);
      zip_discard(z);
      fail(why);
    }
    zip_set_file_compression(z, zip_uint64_t(index), ZIP_CM_DEFLATE, 9);
  }
  if (files.isEmpty()) {
    zip_discard(z);
    fail(QStringLiteral("keine Tabellen gefunden"));
  }
  // libzip writes into a temporary file beside the archive and renames it on success.
  if (zip_close(z) != 0) {
    const QString why = ZipError(z);
    zip_discard(z);
    fail(why);
  }
}

QStringList ValidateBackupArchive(const QString& zip_path) { return ReadArchive(zip_path, {}); }

QStringList ExtractBackupArchive(const QString& zip_path, const QString& staging_directory) {
  QDir(staging_directory).removeRecursively();
  if (!QDir().mkpath(staging_directory)) {
    throw Error(
        QStringLiteral("Der Ordner %1 konnte nicht angelegt werden.").arg(staging_directory));
  }
  return ReadArchive(zip_path, [&](const QString& name, const QByteArray& data) {
    QSaveFile out(QDir(staging_directory).filePath(name));
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit()) {
      throw Error(QStringLiteral("Die Datensicherung konnte nicht entpackt werden: ") +
                  out.errorString());
    }
  });
}

void SwapInTables(const QString& staging_directory, const QString& target_directory,
                  const QString& previous_directory) {
  QDir(previous_directory).removeRecursively();
  if (!QDir().mkpath(previous_directory)) {
    throw Error(
        QStringLiteral("Der Ordner %1 konnte nicht angelegt werden.").arg(previous_directory));
  }
  const QDir staging(staging_directory), target(target_directory), previous(previous_directory);
  const QStringList names = staging.entryList(QDir::Files, QDir::Name);
  QStringList moved_aside;  // names in previous/
  QStringList moved_in;     // names now in target/ that came from staging
  auto roll_back = [&] {
    for (const QString& name : moved_in) QFile::remove(target.filePath(name));
    for (const QString& name : moved_aside)
      MoveFile(previous.filePath(name), target.filePath(name));
  };
  for (const QString& name : names) {
    // A journal left beside an old table would be played into the new one at the next open.
    for (const QString& suffix :
         {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
      const QString file = name + suffix;
      if (!QFileInfo::exists(target.filePath(file))) continue;
      if (!MoveFile(target.filePath(file), previous.filePath(file))) {
        roll_back();
        throw Error(QStringLiteral("Die Tabelle %1 konnte nicht ersetzt werden. Ihre bisherigen "
                                   "Daten sind unverändert.")
                        .arg(file));
      }
      moved_aside << file;
    }
    if (!MoveFile(staging.filePath(name), target.filePath(name))) {
      roll_back();
      throw Error(QStringLiteral("Die Tabelle %1 konnte nicht ersetzt werden. Ihre bisherigen "
                                 "Daten sind unverändert.")
                      .arg(name));
    }
    moved_in << name;
  }
  QDir(previous_directory).removeRecursively();
}

void RestoreTableSet(const QString& zip_path, const QString& branch_directory,
                     const QString& temp_directory, const TableSetControl& tables) {
  const QString staging = QDir(temp_directory).filePath(QStringLiteral("restore-neu"));
  const QString previous = QDir(temp_directory).filePath(QStringLiteral("restore-alt"));
  // Everything that can find a damaged archive happens while the tables are still open.
  try {
    ExtractBackupArchive(zip_path, staging);
  } catch (...) {
    QDir(staging).removeRecursively();
    throw;
  }
  tables.close_all();
  try {
    SwapInTables(staging, branch_directory, previous);
  } catch (...) {
    QDir(staging).removeRecursively();
    tables.open_all();
    throw;
  }
  QDir(staging).removeRecursively();
  tables.open_all();
}

}  // namespace karvista::publish
