#include "publish/backup_ahead.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>

#include "base/paths.h"
#include "publish/backup_archive.h"
#include "store/connection.h"
#include "store/site_data_module.h"

namespace karvista::publish {
namespace {

void Prepare(const QString& branch_directory, const QStringList& tables,
             const std::vector<RowRef>& keep, const QString& work_directory,
             const QString& cache_directory) {
  const QString branch = base::WithTrailingSeparator(branch_directory);
  const QString work = base::WithTrailingSeparator(work_directory);
  QDir(work).removeRecursively();
  if (!QDir().mkpath(work)) return;
  QStringList copied;
  for (const QString& table : tables) {
    const QString file = table + QStringLiteral(".adt");
    const QString real = branch + file;
    // A table in the middle of a transaction is not settled; the backup takes it as it is then.
    if (QFileInfo::exists(real + QStringLiteral("-journal")) ||
        QFileInfo::exists(real + QStringLiteral("-wal")))
      continue;
    const QByteArray before = TableFileStamp(real);
    if (before.isEmpty() || !QFile::copy(real, work + file)) continue;
    if (TableFileStamp(real) != before) {
      QFile::remove(work + file);
      continue;
    }
    copied << file;
  }
  if (copied.isEmpty()) return;
  {
    store::Connection copy(work);
    copy.Connect();
    store::ClearDirtyFlags(copy);
    for (const RowRef& row : keep)
      if (copied.contains(row.table + QStringLiteral(".adt"), Qt::CaseInsensitive))
        store::MarkRowDirty(copy, row.table, row.rowid);
  }
  // Half the cores: the transfer beside it needs its share of the machine, and the pictures
  // take longer than the tables take on half the cores.
  PrepareTableEntries(work, copied, cache_directory, std::max(1, QThread::idealThreadCount() / 2));
}

}  // namespace

BackupAhead::BackupAhead(const QString& branch_directory, const QStringList& tables,
                         const std::vector<RowRef>& keep, const QString& work_directory,
                         const QString& cache_directory) {
  thread_ = std::thread([=] {
    try {
      Prepare(branch_directory, tables, keep, work_directory, cache_directory);
    } catch (...) {
      // Only speed is lost: the backup deflates what is missing.
    }
    QDir(work_directory).removeRecursively();
  });
}

BackupAhead::~BackupAhead() { Wait(); }

void BackupAhead::Wait() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace karvista::publish
