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

QString BaseName(const QString& file_name) {
  const int dot = file_name.indexOf(QLatin1Char('.'));
  return (dot < 0 ? file_name : file_name.left(dot)).toLower();
}

}  // namespace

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
    if (swap_ && swap_->swapped()) Restore();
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
  if (QFileInfo::exists(TableSwap::MarkerPath(root_)))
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

void UpgradeWorkspace::Swap() {
  // Every original table file goes aside, the copies take their place.
  QHash<int, QStringList> aside;
  for (const StagedDirectory& d : directories_) aside[d.index] = TableFileNames(d.original);
  swap_ = std::make_unique<TableSwap>(root_, directories_);
  try {
    swap_->Swap(aside);
  } catch (const Error&) {
    // A put-back that could not finish leaves the marker: the folder stays for the next start.
    kept_ = QFileInfo::exists(TableSwap::MarkerPath(root_));
    throw;
  }
}

void UpgradeWorkspace::Undo() {
  if (swap_ && swap_->swapped()) Restore();
}

void UpgradeWorkspace::Restore() {
  kept_ = true;
  swap_->PutBack();
  kept_ = false;
}

void UpgradeWorkspace::Commit() {
  if (swap_) swap_->Commit();
}

void RecoverInterruptedUpgrade(const QString& program_directory, const base::IniFile& settings) {
  const QString root = UpgradeWorkspace::StagingFolder(program_directory);
  if (!QFileInfo::exists(root)) return;
  SwapJournal journal;
  // `Version` is written only after every copy is in place: below the schema version the swap did
  // not finish and the originals go back; at it the swap did and the backups are old.
  if (ReadSwapJournal(root, &journal) &&
      settings.ReadInteger(kSection, QStringLiteral("Version"), 154) < kSchemaVersion)
    PutBackOriginals(root, journal);
  QDir(root).removeRecursively();
}

}  // namespace karvista::store
