#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "base/ini_file.h"
#include "store/schema.h"
#include "support/temp_dir.h"

namespace karvista::store::testing {

// An installation of an older release, built in code: the ProgramDirectory and the two
// branches "10001" and "10002", each with the table set that release left behind (its
// frozen schema from tests/fixtures/schema, or for releases before 3080 that of 3080 without
// what the later upgrade steps add, with what they remove), a little content to follow
// through the chain, and the settings file.
class LegacyInstallation {
 public:
  struct Options {
    int version = 304;               // `Version` in Qel.dat; 0 writes none
    int table_version = 0;           // the release the tables are at; 0: as `version`
    bool branch_own_termin = false;  // branch 1 already has its own termin.adt
  };

  explicit LegacyInstallation(Options options);

  QString program_directory() const { return dir_.path(); }
  QString branch_directory(int i) const;  // 1 or 2
  QStringList data_directories() const;   // program directory, branch 1, branch 2
  base::IniFile& settings() { return *settings_; }

  // Every file below the program directory (but temp/) with its contents, for "nothing
  // changed".
  QMap<QString, QByteArray> Snapshot() const;

  // The text that home, neu and link start with; its font is the one 3.08 replaces.
  static QString OldRichText(const QString& words);

 private:
  void BuildTables(const QString& dir, bool program_directory, bool own_termin);

  Options options_;
  karvista::testing::TempDir dir_;
  std::unique_ptr<base::IniFile> settings_;
};

// The tables of the site schema as a release before 3080 left them, rebuilt from the frozen
// schema of 3080; `level` is the index of the first upgrade step still to run (0 = before
// 3.05 ... 4 = before 3.08).
std::vector<TableDef> LegacyTables(int level, bool program_directory, bool own_termin);

}  // namespace karvista::store::testing
