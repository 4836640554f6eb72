#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace karvista::store {

// One data directory taking part in a swap of table files.
struct StagedDirectory {
  int index = 0;     // 0 = ProgramDirectory, i = branch i
  QString original;  // the directory itself, with a trailing '/'
  QString work;      // the folder holding its new table files, with a trailing '/'
};

// Whether a file of a data directory belongs to the table files a swap works on: the
// group x.* of a table of the site schema or of a table an older release had.
bool IsUpgradeTableFile(const QString& file_name);

// The table files of a directory (IsUpgradeTableFile), unsorted.
QStringList TableFileNames(const QString& directory);

// A journaled exchange of table files, shared by the upgrade and the restore of a backup.
//
// The journal lives in its own folder `root`: a marker file listing every directory and the
// table files it held before, and one backup folder per directory for the files moved aside.
// The marker is written before the first file moves and removed only once the new files are
// all in place, so a process killed at any point leaves enough behind to bring the old table
// set back completely (PutBackOriginals), however far the swap had got.
class TableSwap {
 public:
  TableSwap(QString root, std::vector<StagedDirectory> directories);

  // The marker file of a journal folder; while it exists, the swap is not finished.
  static QString MarkerPath(const QString& root);

  const QString& root() const { return root_; }
  const std::vector<StagedDirectory>& directories() const { return directories_; }

  // Records the table files each directory holds now, writes the marker, moves
  // `aside[index]` of each directory into its backup folder, then every file of its work
  // folder into it. A failure half-way puts the originals back (or leaves the marker for the
  // next start when even that fails) and throws karvista::Error.
  void Swap(const QHash<int, QStringList>& aside);
  // Brings the originals back after a completed or failed Swap; removes the marker when done.
  void PutBack();
  // The new files stay: drops the marker, then the backups.
  void Commit();

  bool swapped() const { return swapping_; }

 private:
  QString root_;
  std::vector<StagedDirectory> directories_;
  QHash<int, QStringList> originals_;
  bool swapping_ = false;
};

// The marker of a swap that was cut off, as it was written; false when the folder holds no
// complete marker (then no file was moved yet).
struct SwapJournal {
  std::vector<StagedDirectory> directories;
  QHash<int, QStringList> originals;  // table files of each directory before the swap
};
bool ReadSwapJournal(const QString& root, SwapJournal* journal);

// Brings the originals of a cut-off or failed swap back: a table file not among the
// originals is a new file moved in and goes; every file of a backup folder replaces its
// namesake. Running it again after a partial run gives the same result, so a crash during
// the recovery is harmless too. Throws karvista::Error (the backups stay) when a file
// cannot be put back.
void PutBackOriginals(const QString& root, const SwapJournal& journal);

// A swap journal cut off by a crash: with a complete marker the originals come back
// (PutBackOriginals), then the folder goes. Without a marker no file had moved and the folder
// only holds copies. Throws, leaving the folder, when the originals cannot all be put back.
void RollBackInterruptedSwap(const QString& root);

// The restore of a backup journals its swap in temp/restore/; temp/restore.adi marks a
// restore running (held by whoever swaps or recovers).
QString RestoreJournalFolder(const QString& temp_directory);
QString RestoreLockPath(const QString& temp_directory);  // temp/restore.adt, locked as a table

}  // namespace karvista::store
