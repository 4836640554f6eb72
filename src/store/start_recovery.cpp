#include "store/start_recovery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "base/paths.h"
#include "store/branch_registry.h"
#include "store/table_lock.h"
#include "store/table_swap.h"

namespace karvista::store {
namespace {

// The data directories that exist: the ProgramDirectory and every registered branch whose
// first five characters are a plain directory name.
QStringList DataDirectories(const QString& program_directory, const base::IniFile& settings) {
  QStringList out{program_directory};
  const int count = RegisteredBranchCount(settings);
  for (int i = 1; i <= count; ++i) {
    const QString identifier = ReadBranch(settings, i).identifier;
    try {
      CheckBranchIdentifier(identifier);
    } catch (const Error&) {
      continue;  // never a path built from a foreign value
    }
    const QString dir = BranchDirectoryOf(program_directory, identifier);
    if (QFileInfo(dir).isDir() && !out.contains(dir)) out << dir;
  }
  return out;
}

// A run mark (temp/x.adi) that nobody holds any more.
void RemoveFreeRunMark(const QString& table_path, QStringList* removed) {
  QString mark = table_path;
  mark.chop(4);
  mark += QStringLiteral(".adi");
  if (!QFileInfo::exists(mark)) return;
  TableLock lock;
  if (!lock.TryLock(table_path, true)) return;  // another program is running it
  if (QFile::remove(mark)) *removed << mark;
}

}  // namespace

QStringList RecoverAfterCrash(const QString& program_directory, const base::IniFile& settings) {
  const QString root = base::WithTrailingSeparator(program_directory);
  const QString temp = root + QStringLiteral("temp/");
  QStringList removed;
  if (QFileInfo::exists(RestoreJournalFolder(temp))) {
    TableLock running;
    // A restore that is running in another program is its own business.
    if (running.TryLock(RestoreLockPath(temp), true))
      RollBackInterruptedSwap(RestoreJournalFolder(temp));
  }
  RemoveFreeRunMark(temp + QStringLiteral("restore.adt"), &removed);
  RemoveFreeRunMark(temp + QStringLiteral("upgrade.adt"), &removed);

  // QSaveFile's copies ("name.XXXXXX") of files that exist (or of the settings file).
  static const QRegularExpression save_copy(QStringLiteral("^(.+)\\.[A-Za-z0-9]{6}$"));
  // SQLite's super-journal of a transaction over several tables.
  static const QRegularExpression super_journal(QStringLiteral("^.+-mj[0-9A-Fa-f]{8}$"));
  for (const QString& dir : DataDirectories(root, settings)) {
    const QDir d(dir);
    const QStringList files = d.entryList(QDir::Files | QDir::Hidden);
    // While a table journal is left, SQLite still reads the super-journal it names when it
    // rolls that table back; only then is the super-journal a leftover.
    const bool journals_wait = std::any_of(files.begin(), files.end(), [](const QString& f) {
      return f.endsWith(QStringLiteral("-journal"), Qt::CaseInsensitive);
    });
    for (const QString& name : files) {
      bool leftover = false;
      const auto copy = save_copy.match(name);
      if (copy.hasMatch()) {
        const QString original = copy.captured(1);
        // Only the program's own settings files are written that way.
        const bool settings_file = original.endsWith(QStringLiteral(".dat"), Qt::CaseInsensitive) ||
                                   original.endsWith(QStringLiteral(".cfg"), Qt::CaseInsensitive) ||
                                   original.endsWith(QStringLiteral(".ini"), Qt::CaseInsensitive);
        leftover = original.compare(QStringLiteral("Qel.dat"), Qt::CaseInsensitive) == 0 ||
                   (files.contains(original) && settings_file);
      }
      if (!journals_wait && super_journal.match(name).hasMatch()) leftover = true;
      // The archive of a backup or restore and libzip's temporary copy of it.
      if (dir != root &&
          (name == QStringLiteral("backup.zip") || name.startsWith(QStringLiteral("backup.zip.")) ||
           name == QStringLiteral("res.txt")))
        leftover = true;
      if (leftover && QFile::remove(d.filePath(name))) removed << d.filePath(name);
    }
  }
  return removed;
}

}  // namespace karvista::store
