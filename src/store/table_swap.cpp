#include "store/table_swap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QTextStream>

#include "base/error.h"
#include "base/paths.h"
#include "store/schema.h"

namespace karvista::store {

namespace {

const QString kMarker = QStringLiteral("swap.txt");

// Tables of older releases that the upgrade chain renames (3.051).
const char* const kLegacyTables[] = {"top", "topn", "wtopn", "topg", "wtopg"};

QString BaseName(const QString& file_name) {
  const int dot = file_name.indexOf(QLatin1Char('.'));
  return (dot < 0 ? file_name : file_name.left(dot)).toLower();
}

QString BackupFolder(const QString& root, int index) {
  return root + QStringLiteral("backup-%1/").arg(index);
}

void MoveFile(const QString& from, const QString& to) {
  if (!QFile::rename(from, to))
    throw Error(QStringLiteral("Die Datei %1 kann nicht nach %2 verschoben werden.")
                    .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to)));
}

void WriteMarker(const QString& root, const std::vector<StagedDirectory>& directories,
                 const QHash<int, QStringList>& originals) {
  QSaveFile file(root + kMarker);
  if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf8);
    for (const StagedDirectory& d : directories) {
      out << "dir=" << d.index << "\t" << d.original << "\n";
      for (const QString& name : originals.value(d.index))
        out << "file=" << d.index << "\t" << name << "\n";
    }
    out << "end\n";
    out.flush();
    if (file.commit()) return;
  }
  throw Error(QStringLiteral("Die Datei %1 kann nicht geschrieben werden.")
                  .arg(QDir::toNativeSeparators(root + kMarker)));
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

QStringList TableFileNames(const QString& directory) {
  QStringList out;
  for (const QFileInfo& f : QDir(directory).entryInfoList(QDir::Files | QDir::Hidden))
    if (IsUpgradeTableFile(f.fileName())) out << f.fileName();
  return out;
}

bool ReadSwapJournal(const QString& root, SwapJournal* journal) {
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
      journal->directories.push_back(d);
    } else if (line.startsWith(QStringLiteral("file=")) && tab > 5) {
      journal->originals[line.mid(5, tab - 5).toInt()] << line.mid(tab + 1);
    }
  }
  return complete;
}

void PutBackOriginals(const QString& root, const SwapJournal& journal) {
  QStringList failures;
  for (const StagedDirectory& d : journal.directories) {
    const QString backup = BackupFolder(root, d.index);
    const QStringList before = journal.originals.value(d.index);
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

QString TableSwap::MarkerPath(const QString& root) {
  return base::WithTrailingSeparator(root) + kMarker;
}

void RollBackInterruptedSwap(const QString& root) {
  if (!QFileInfo::exists(root)) return;
  SwapJournal journal;
  if (ReadSwapJournal(base::WithTrailingSeparator(root), &journal))
    PutBackOriginals(base::WithTrailingSeparator(root), journal);
  QDir(root).removeRecursively();
}

QString RestoreJournalFolder(const QString& temp_directory) {
  return base::WithTrailingSeparator(temp_directory) + QStringLiteral("restore/");
}

QString RestoreLockPath(const QString& temp_directory) {
  return base::WithTrailingSeparator(temp_directory) + QStringLiteral("restore.adt");
}

TableSwap::TableSwap(QString root, std::vector<StagedDirectory> directories)
    : root_(base::WithTrailingSeparator(root)), directories_(std::move(directories)) {}

void TableSwap::Swap(const QHash<int, QStringList>& aside) {
  for (const StagedDirectory& d : directories_) originals_[d.index] = TableFileNames(d.original);
  WriteMarker(root_, directories_, originals_);
  swapping_ = true;
  try {
    for (const StagedDirectory& d : directories_) {
      const QString backup = BackupFolder(root_, d.index);
      if (!QDir().mkpath(backup))
        throw Error(QStringLiteral("Das Verzeichnis %1 kann nicht angelegt werden.")
                        .arg(QDir::toNativeSeparators(backup)));
      for (const QString& name : aside.value(d.index)) MoveFile(d.original + name, backup + name);
    }
    for (const StagedDirectory& d : directories_)
      for (const QString& name : TableFileNames(d.work)) MoveFile(d.work + name, d.original + name);
  } catch (const Error& e) {
    try {
      PutBack();
    } catch (const Error& restore) {
      throw Error(e.message() + QLatin1Char('\n') + restore.message());
    }
    throw;
  }
}

void TableSwap::PutBack() {
  // Whatever happens now, the marker stays until the originals are all back, so that a
  // failed put-back is finished at the next start rather than repeated here.
  swapping_ = false;
  PutBackOriginals(root_, {directories_, originals_});
  QFile::remove(root_ + kMarker);
}

void TableSwap::Commit() {
  QFile::remove(root_ + kMarker);
  swapping_ = false;
  for (const StagedDirectory& d : directories_)
    QDir(BackupFolder(root_, d.index)).removeRecursively();
}

}  // namespace karvista::store
