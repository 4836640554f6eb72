#include "store/upgrade_workspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QTextStream>

#include "base/error.h"
#include "base/paths.h"
#include "store/schema.h"
#include "store/sqlite_db.h"
#include "store/table_lock.h"

namespace karvista::store {

namespace {

const QString kSection = QStringLiteral("Allgemein");
const QString kMarker = QStringLiteral("swap.txt");

// Tables of older releases that the chain renames (3.051).
const char* const kLegacyTables[] = {"top", "topn", "wtopn", "topg", "wtopg"};

QString BaseName(const QString& file_name) {
  const int dot = file_name.indexOf(QLatin1Char('.'));
  return (dot < 0 ? file_name : file_name.left(dot)).toLower();
}

QStringList TableFileNames(const QString& directory) {
  QStringList out;
  for (const QFileInfo& f : QDir(directory).entryInfoList(QDir::Files | QDir::Hidden))
    if (IsUpgradeTableFile(f.fileName())) out << f.fileName();
  return out;
}

QString BackupFolder(const QString& root, int index) {
  return root + QStringLiteral("backup-%1/").arg(index);
}

void MoveFile(const QString& from, const QString& to) {
  if (!QFile::rename(from, to))
    throw Error(QStringLiteral("Die Datei %1 kann nicht nach %2 verschoben werden.")
                    .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to)));
}

// Brings the originals of a cut-off or failed swap back. `originals` lists the table files
// each directory had before the swap; a table file not among them is a copy moved in, and
// goes. Every file still in a backup folder replaces its namesake. Running it again after
// a partial run gives the same result, so a crash during the restore is harmless too.
void RestoreFromBackups(const QString& root, const std::vector<StagedDirectory>& dirs,
                        const QHash<int, QStringList>& originals) {
  QStringList failures;
  for (const StagedDirectory& d : dirs) {
    const QString backup = BackupFolder(root, d.index);
    const QStringList before = originals.value(d.index);
    for (const QString& name : TableFileNames(d.original))
      if (!before.contains(name) && !QFile::remove(d.original + name))
        failures << d.original + name;
    if (!QFileInfo(backup).isDir()) continue;
    for (const QString& name : QDir(backup).entryList(QDir::Files | QDir::Hidden)) {
      const QString target = d.original + name;
      if (QFileInfo::exists(target) && !QFile::remove(target)) {
        failures << target;
        continue;
      }
      if (!QFile::rename(backup + name, target)) failures << target;
    }
  }
  if (!failures.isEmpty())
    throw Error(
        QStringLiteral("Die ursprünglichen Tabellen konnten nicht vollständig zurückgelegt "
                       "werden (%1). Sie liegen unverändert im Ordner %2; bitte kopieren Sie sie "
                       "von dort zurück, bevor Sie das Programm erneut starten.")
            .arg(QDir::toNativeSeparators(failures.join(QStringLiteral(", "))),
                 QDir::toNativeSeparators(root)));
}

struct Marker {
  std::vector<StagedDirectory> directories;
  QHash<int, QStringList> originals;
};

bool ReadMarker(const QString& root, Marker* marker) {
  QFile file(root + kMarker);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
  QTextStream in(&file);
  in.setEncoding(QStringConverter::Utf8);
  bool complete = false;
  while (!in.atEnd()) {
    const QString line = in.readLine();
    const int tab = line.indexOf(QLatin1Char('\t'));
    if (line == QStringLiteral("end")) {
      complete = true;
    } else if (line.startsWith(QStringLiteral("dir=")) && tab > 4) {
      StagedDirectory d;
      d.index = line.mid(4, tab - 4).toInt();
      d.original = line.mid(tab + 1);
      marker->directories.push_back(d);
    } else if (line.startsWith(QStringLiteral("file=")) && tab > 5) {
      marker->originals[line.mid(5, tab - 5).toInt()] << line.mid(tab + 1);
    }
  }
  return complete;
}

}  // namespace

bool IsUpgradeTableFile(const QString& file_name) {
  static const QSet<QString> names = [] {
    QSet<QString> s;
    for (const TableDef& t : SiteTables()) s.insert(t.name);
    for (const char* t : kLegacyTables) s.insert(QLatin1String(t));
    return s;
  }();
  return names.contains(BaseName(file_name));
}

std::vector<StagedDirectory> ListDataDirectories(const QString& program_directory,
                                                 const base::IniFile& settings) {
  const QString root = base::WithTrailingSeparator(program_directory);
  std::vector<StagedDirectory> out;
  QSet<QString> seen;
  auto add = [&](int index, const QString& dir) {
    const QString key = QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
    if (seen.contains(key)) return;
    seen.insert(key);
    out.push_back({index, base::WithTrailingSeparator(dir), QString()});
  };
  add(0, root);
  const int count = settings.ReadInteger(kSection, QStringLiteral("Anzahl"), 1);
  for (int i = 1; i <= count; ++i) {
    const QString customer =
        settings.ReadString(kSection, QStringLiteral("SN%1").arg(i), QString()).left(5);
    if (customer.trimmed().isEmpty()) continue;
    // The five characters become a path: only letters and digits keep it inside.
    bool plain = customer.size() == 5;
    for (QChar c : customer) plain = plain && c.unicode() < 128 && c.isLetterOrNumber();
    if (!plain)
      throw Error(QStringLiteral("Die Kennung „%1“ der Filiale %2 in Qel.dat ist ungültig: die "
                                 "ersten fünf Zeichen müssen Buchstaben oder Ziffern sein.")
                      .arg(settings.ReadString(kSection, QStringLiteral("SN%1").arg(i), QString()))
                      .arg(i));
    add(i, root + customer);
  }
  return out;
}

UpgradeWorkspace::UpgradeWorkspace(QString program_directory,
                                   std::vector<StagedDirectory> directories)
    : program_directory_(base::WithTrailingSeparator(program_directory)),
      root_(StagingFolder(program_directory_)),
      directories_(std::move(directories)) {
  for (StagedDirectory& d : directories_) d.work = root_ + QStringLiteral("work-%1/").arg(d.index);
}

UpgradeWorkspace::~UpgradeWorkspace() {
  try {
    if (swapping_) Restore();
  } catch (...) {
  }
  locks_.clear();
  // A restore that could not finish leaves the folder with its marker for the next start.
  if (!kept_) QDir(root_).removeRecursively();
}

QString UpgradeWorkspace::StagingFolder(const QString& program_directory) {
  return base::WithTrailingSeparator(program_directory) + QStringLiteral("temp/upgrade/");
}

void UpgradeWorkspace::Stage(base::Progress& progress) {
  if (QFileInfo::exists(root_ + kMarker))
    throw Error(QStringLiteral("Im Ordner %1 liegen Tabellen eines unterbrochenen Updates.")
                    .arg(QDir::toNativeSeparators(root_)));
  if (QFileInfo::exists(root_) && !QDir(root_).removeRecursively())
    throw Error(QStringLiteral("Der Ordner %1 kann nicht geleert werden.")
                    .arg(QDir::toNativeSeparators(root_)));
  for (const StagedDirectory& d : directories_) {
    if (!QFileInfo(d.original).isDir())
      throw Error(QStringLiteral("Das Datenverzeichnis %1 ist nicht vorhanden.")
                      .arg(QDir::toNativeSeparators(d.original)));
    // Held for the whole run: nobody may change a table whose copy is being upgraded.
    for (const QString& name : TableFileNames(d.original)) {
      if (!name.endsWith(QStringLiteral(".adt"), Qt::CaseInsensitive)) continue;
      auto lock = std::make_unique<TableLock>();
      if (!lock->TryLock(d.original + name, true))
        throw Error(TableError(BaseName(name),
                               QStringLiteral("Die Tabelle ist von einem anderen Programm "
                                              "geöffnet. Bitte schließen Sie es und starten Sie "
                                              "Karvista erneut.")));
      locks_.push_back(std::move(lock));
    }
  }
  for (const StagedDirectory& d : directories_) {
    if (!QDir().mkpath(d.work))
      throw Error(QStringLiteral("Das Verzeichnis %1 kann nicht angelegt werden.")
                      .arg(QDir::toNativeSeparators(d.work)));
    for (const QString& name : TableFileNames(d.original)) {
      if (!QFile::copy(d.original + name, d.work + name))
        throw Error(QStringLiteral("Die Datei %1 kann nicht nach %2 kopiert werden.")
                        .arg(QDir::toNativeSeparators(d.original + name),
                             QDir::toNativeSeparators(d.work)));
      QFile(d.work + name)
          .setPermissions(QFile(d.work + name).permissions() | QFileDevice::WriteOwner);
      progress.ProcessEvents();
    }
  }
}

void UpgradeWorkspace::WriteMarker() {
  QSaveFile file(root_ + kMarker);
  if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf8);
    for (const StagedDirectory& d : directories_) {
      out << "dir=" << d.index << "\t" << d.original << "\n";
      for (const QString& name : originals_.value(d.index))
        out << "file=" << d.index << "\t" << name << "\n";
    }
    out << "end\n";
    out.flush();
    if (file.commit()) return;
  }
  throw Error(QStringLiteral("Die Datei %1 kann nicht geschrieben werden.")
                  .arg(QDir::toNativeSeparators(root_ + kMarker)));
}

void UpgradeWorkspace::Swap() {
  for (const StagedDirectory& d : directories_) originals_[d.index] = TableFileNames(d.original);
  WriteMarker();
  swapping_ = true;
  try {
    for (const StagedDirectory& d : directories_) {
      const QString backup = BackupFolder(root_, d.index);
      if (!QDir().mkpath(backup))
        throw Error(QStringLiteral("Das Verzeichnis %1 kann nicht angelegt werden.")
                        .arg(QDir::toNativeSeparators(backup)));
      for (const QString& name : originals_.value(d.index))
        MoveFile(d.original + name, backup + name);
    }
    for (const StagedDirectory& d : directories_)
      for (const QString& name : TableFileNames(d.work)) MoveFile(d.work + name, d.original + name);
  } catch (const Error& e) {
    try {
      Restore();
    } catch (const Error& restore) {
      throw Error(e.message() + QLatin1Char('\n') + restore.message());
    }
    throw;
  }
}

void UpgradeWorkspace::Undo() {
  if (swapping_) Restore();
}

void UpgradeWorkspace::Restore() {
  // Whatever happens now, the marker stays until the originals are all back, so that a
  // failed restore is finished at the next start rather than repeated here.
  swapping_ = false;
  kept_ = true;
  RestoreFromBackups(root_, directories_, originals_);
  QFile::remove(root_ + kMarker);
  kept_ = false;
}

void UpgradeWorkspace::Commit() {
  QFile::remove(root_ + kMarker);
  swapping_ = false;
}

void RecoverInterruptedUpgrade(const QString& program_directory, const base::IniFile& settings) {
  const QString root = UpgradeWorkspace::StagingFolder(program_directory);
  if (!QFileInfo::exists(root)) return;
  Marker marker;
  // `Version` is written only after every copy is in place: below the schema version the swap
  // did not finish and the originals go back; at it the swap did and the backups are old.
  if (ReadMarker(root, &marker) &&
      settings.ReadInteger(kSection, QStringLiteral("Version"), 154) < kSchemaVersion)
    RestoreFromBackups(root, marker.directories, marker.originals);
  QDir(root).removeRecursively();
}

}  // namespace karvista::store
