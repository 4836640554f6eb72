#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "base/ini_file.h"
#include "base/progress.h"
#include "store/table_swap.h"

namespace karvista::store {

class TableLock;

// ForEachDataDirectory: index 0 the ProgramDirectory, then i = 1..`Anzahl` the
// ProgramDirectory + first five characters of `SN<i>`. A branch without an identifier, or
// one naming a directory already listed, would be upgraded twice; it is left out. An
// identifier whose first five characters are not letters and digits throws.
std::vector<StagedDirectory> ListDataDirectories(const QString& program_directory,
                                                 const base::IniFile& settings);

// The staging folder of one upgrade run (temp/upgrade/ of the ProgramDirectory).
//
// Stage() holds every original table exclusively and copies each directory's table files
// into the folder. Swap() moves the originals into a backup folder and the copies into
// their place; a failure half-way puts the originals back. Commit() drops the backups.
// Destroying the workspace without Commit() restores the originals where a swap happened
// and removes the folder. The swap is a journaled TableSwap, so that a run cut off by a
// crash in the middle of it is put right by RecoverInterruptedUpgrade at the next start.
class UpgradeWorkspace {
 public:
  UpgradeWorkspace(QString program_directory, std::vector<StagedDirectory> directories);
  ~UpgradeWorkspace();
  UpgradeWorkspace(const UpgradeWorkspace&) = delete;
  UpgradeWorkspace& operator=(const UpgradeWorkspace&) = delete;

  static QString StagingFolder(const QString& program_directory);

  void Stage(base::Progress& progress);
  const std::vector<StagedDirectory>& directories() const { return directories_; }
  void Swap();
  // Puts the originals back after a completed Swap (the settings could not be written).
  void Undo();
  void Commit();

 private:
  void Restore();

  QString program_directory_;
  QString root_;
  std::vector<StagedDirectory> directories_;
  std::vector<std::unique_ptr<TableLock>> locks_;
  std::unique_ptr<TableSwap> swap_;
  bool kept_ = false;  // a restore failed: the folder stays for the next start
};

// Puts a swap that was cut off back in order: before `Version` was raised the originals
// return, afterwards the backups are dropped. Removes a staging folder left behind.
void RecoverInterruptedUpgrade(const QString& program_directory, const base::IniFile& settings);

}  // namespace karvista::store
