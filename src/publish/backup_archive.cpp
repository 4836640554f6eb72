#include "publish/backup_archive.h"

#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "base/error.h"
#include "base/paths.h"
#include "publish/restore_check.h"
#include "store/table_lock.h"
#include "store/table_swap.h"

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

// Opens and walks the archive, verifying every entry's checksum without keeping its data.
QStringList ReadArchive(const QString& zip_path) {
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
    zip_uint64_t size = 0;
    char buffer[65536];
    zip_int64_t n;
    while ((n = zip_fread(file, buffer, sizeof buffer)) > 0) size += zip_uint64_t(n);
    // libzip checks the CRC when the end of the entry is read; a mismatch ends in n < 0.
    const bool ok = n == 0 && zip_fclose(file) == 0;
    if (!ok) throw Error(kDamaged);
    if ((st.valid & ZIP_STAT_SIZE) && size != st.size) throw Error(kDamaged);
    names << name;
  }
  return names;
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

QStringList ValidateBackupArchive(const QString& zip_path) { return ReadArchive(zip_path); }

QStringList ExtractBackupArchive(const QString& zip_path, const QString& staging_directory) {
  return ExtractCheckedArchive(zip_path, staging_directory);
}

void SwapInTables(const QString& staging_directory, const QString& target_directory,
                  const QString& journal_directory) {
  const QString target = base::WithTrailingSeparator(target_directory);
  const QString staging = base::WithTrailingSeparator(staging_directory);
  store::TableSwap swap(journal_directory, {{1, target, staging}});
  QStringList aside;
  for (const QString& name : store::TableFileNames(staging)) {
    // A journal left beside an old table would be played into the new one at the next open.
    for (const QString& suffix :
         {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
      if (QFileInfo::exists(target + name + suffix)) aside << name + suffix;
  }
  try {
    swap.Swap({{1, aside}});
  } catch (const Error& e) {
    throw Error(QStringLiteral("Die Tabellen konnten nicht ersetzt werden. Ihre bisherigen Daten "
                               "sind unverändert.\n\n") +
                e.message());
  }
  swap.Commit();
}

void RestoreTableSet(const QString& zip_path, const QString& branch_directory,
                     const QString& temp_directory, const TableSetControl& tables) {
  const QString journal = store::RestoreJournalFolder(temp_directory);
  const QString staging = journal + QStringLiteral("neu/");
  if (!QDir().mkpath(temp_directory))
    throw Error(QStringLiteral("Der Ordner %1 konnte nicht angelegt werden.")
                    .arg(QDir::toNativeSeparators(temp_directory)));
  // The mark of a running restore goes with it; a killed one is cleared at the next start.
  struct RunMark {
    store::TableLock lock;
    QString mark;
    ~RunMark() {
      if (lock.locked()) QFile::remove(mark);
    }
  } running;
  running.mark = store::RestoreLockPath(temp_directory).chopped(4) + QStringLiteral(".adi");
  if (!running.lock.TryLock(store::RestoreLockPath(temp_directory), true))
    throw Error(
        QStringLiteral("Es wird gerade von einem anderen Karvista-Programm eine "
                       "Datensicherung eingespielt. Bitte warten Sie, bis es fertig ist."));
  // A restore cut off earlier is put back first: its backup folder may hold the only copy
  // of the old tables.
  store::RollBackInterruptedSwap(journal);
  // Everything that can find a damaged archive happens while the tables are still open.
  try {
    ExtractCheckedArchive(zip_path, staging);
  } catch (...) {
    QDir(journal).removeRecursively();
    throw;
  }
  tables.close_all();
  try {
    SwapInTables(staging, branch_directory, journal);
  } catch (...) {
    // A put-back that could not finish keeps the journal for the next start.
    if (!QFileInfo::exists(store::TableSwap::MarkerPath(journal)))
      QDir(journal).removeRecursively();
    tables.open_all();
    throw;
  }
  QDir(journal).removeRecursively();
  tables.open_all();
}

}  // namespace karvista::publish
