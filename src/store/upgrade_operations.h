#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

#include "base/progress.h"
#include "store/row.h"
#include "store/schema_upgrade.h"
#include "store/upgrade_workspace.h"

namespace karvista::store {

class Connection;

// A menu entry the chain creates (steps 3.05, 3.06, 3.07).
struct MenuEntry {
  QString org;
  QString label;  // `Neu`
  bool active = false;
  int nr = 0;
  int typ = 0;
  bool offers = false;  // `angebote`
  bool cars = false;    // `autos`
};

// The upgrade operations. Each works through ForEachDataDirectory, i.e. on the staged
// copy of every data directory in turn (index 0 the ProgramDirectory, then the branches),
// with its own local connection per directory, lets engine errors pass, and advances the
// progress bar by one when done.
class UpgradeOperations {
 public:
  UpgradeOperations(const std::vector<StagedDirectory>& directories, base::Progress& progress,
                    const UpgradeServices& services);

  void ForEachDataDirectory(const std::function<void(const StagedDirectory&)>& body);
  // A step begins: the bar counts up to `maximum` and stops there.
  void BeginStep(int maximum);
  // The directory an operation is working on (for the message of a failure); null between
  // operations.
  const StagedDirectory* current() const { return current_; }

  // ALTER TABLE "t" ADD COLUMN "c" type, after a reindex of the exclusively opened table;
  // with a default (an SQL literal) every record gets it.
  void AddColumn(const QString& table, const QString& column, const QString& type,
                 const std::optional<QString>& default_literal = std::nullopt);
  // Adds `column` and gives every record the value of `source` in it.
  void AddColumnFrom(const QString& table, const QString& type, const QString& column,
                     const QString& source);
  void DropColumn(const QString& table, const QString& column);
  // ALTER TABLE "t" ALTER COLUMN  "old" "new" type; a retype passes the same name twice.
  void AlterColumn(const QString& table, const QString& old_name, const QString& new_name,
                   const QString& type);
  void RunSqlEverywhere(const QString& sql, const Params& params = {});
  // UPDATE "t" SET f = value (an SQL literal).
  void SetFieldInTables(const QString& table, const QString& field, const QString& value);
  // Copies every file name.* of the ProgramDirectory into every BranchDirectory; an
  // existing file is never overwritten.
  void DistributeTable(const QString& name);
  // Reindexes every table of the site schema whose file exists.
  void ReindexAllTables();
  // Renames the file groups old.* to new.* (pairs), keeping each extension. A group whose
  // new name is already taken stays as it is, so that no table is overwritten.
  void RenameTableFiles(const std::vector<std::pair<QString, QString>>& renames);
  // Deletes the files where present.
  void DeleteFiles(const QStringList& file_names);
  void ConvertRichTextFonts(const QString& table, const QString& field);
  // The menu-entry operation: inserts a record with the entry's `Org` when none has it, then
  // sets `aktiv`, `Neu`, `nr`, `typ`, `angebote` and `autos` of that record.
  void EnsureMenuEntry(const MenuEntry& entry);
  // Replaces every non-empty value of `field` that is not yet a bcrypt hash by its hash
  // (UpgradeServices::hash_password).
  void HashClearPasswords(const QString& table, const QString& field);

 private:
  void Done();

  const std::vector<StagedDirectory>& directories_;
  base::Progress& progress_;
  const UpgradeServices& services_;
  const StagedDirectory* current_ = nullptr;
  int maximum_ = 0;
  int done_ = 0;
};

}  // namespace karvista::store
