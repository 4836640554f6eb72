#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <thread>
#include <vector>

#include "publish/publish_hooks.h"

namespace karvista::publish {

// The backup's deflating, begun while the pictures travel. The tables that the end of a
// publication changes (those with rows marked for upload) are copied into a work folder and
// changed there as the publication changes them (every mark cleared, then the rows that
// keep theirs), then deflated into the backup's cache, keyed by their bytes. When the
// branch's tables hold the same bytes at the backup, it copies those entries instead of
// deflating the tables; when they do not (something else wrote in between), or anything here
// failed, it deflates them as before. Nothing here touches the branch's tables.
class BackupAhead {
 public:
  // tables: names ("geb", "wgeb"); keep: the rows that keep their mark, in the order the
  // publication marks them again.
  BackupAhead(const QString& branch_directory, const QStringList& tables,
              const std::vector<RowRef>& keep, const QString& work_directory,
              const QString& cache_directory);
  ~BackupAhead();  // gives up what is not made yet and waits for the thread
  BackupAhead(const BackupAhead&) = delete;
  BackupAhead& operator=(const BackupAhead&) = delete;

  // Waits until the entries are made (or given up).
  void Wait();

 private:
  std::atomic<bool> cancel_ = false;
  std::thread thread_;
};

}  // namespace karvista::publish
