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
             const QString& cache_directory, const std::atomic<bool>& cancel) {
  const QString branch = base::WithTrailingSeparator(branch_directory);
  const QString work = base::WithTrailingSeparator(work_directory);
  QDir(work).removeRecursively();
  if (!QDir().mkpath(work)) return;
  QStringList copied;
  for (const QString& table : tables) {
    if (cancel) return;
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
  if (copied.isEmpty() || cancel) return;
  {
    store::Connection copy(work);
    copy.Connect();
    store::ClearDirtyFlags(copy);
    for (const RowRef& row : keep)
      if (copied.contains(row.table + QStringLiteral(".adt"), Qt::CaseInsensitive))
        store::MarkRowDirty(copy, row.table, row.rowid);
  }
  // All cores but the two that the transfer's sessions beside it keep busy: with half of
  // them the backup was still being deflated when a small branch's pictures were up.
  PrepareTableEntries(work, copied, cache_directory, std::max(1, QThread::idealThreadCount() - 2),
                      &cancel);
}

}  // namespace

BackupAhead::BackupAhead(const QString& branch_directory, const QStringList& tables,
                         const std::vector<RowRef>& keep, const QString& work_directory,
                         const QString& cache_directory) {
  thread_ = std::thread([=, cancel = &cancel_] {
    try {
      Prepare(branch_directory, tables, keep, work_directory, cache_directory, *cancel);
    } catch (...) {
      // Only speed is lost: the backup deflates what is missing.
    }
    QDir(work_directory).removeRecursively();
  });
}

BackupAhead::~BackupAhead() {
  cancel_ = true;
  Wait();
}

void BackupAhead::Wait() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace karvista::publish
