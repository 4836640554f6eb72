#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "base/ini_file.h"
#include "base/interaction.h"
#include "base/progress.h"
#include "store/branch_registry.h"
#include "store/connection.h"
#include "store/record_set.h"

namespace karvista::store {

// What the main window shows of the current record of a list table after every move;
// the windows read it, the data module computes it.
struct ScrollState {
  bool parked = false;     // the record frame in the parked colour
  bool move_up = false;    // "Hoch"
  bool move_down = false;  // "Runter"
  int pictures = 0;        // detail rows of the record
  int documents = 0;
  QString pictures_caption = QStringLiteral("+Bilder (0)");
  QString documents_caption = QStringLiteral("+Dateien (0)");
};

// `aktiv`, `ltyp`, `lurl`, `lkdnr` of a menu entry (IsPageActive).
struct PageActivity {
  bool found = false;
  bool active = false;
  int ltyp = 0;
  QString lurl;
  QString lkdnr;
};

// The parts of the main window that follow the branches. The main window implements it;
// without one the data module works just the same (the command-line tool, tests).
class BranchView {
 public:
  virtual ~BranchView() = default;
  virtual void SetBranchCaption(const QString& identifier, const QString& name) = 0;
  virtual void CheckBranchMenuItem(const QString& name) = 0;
  virtual void AddBranchMenuItem(const QString& name) = 0;
  virtual void RebuildBranchMenu(const QStringList& names) = 0;
  virtual void SetBranchMenuVisible(bool visible) = 0;
  // Writes the menu editor's pending changes to menu.adt.
  virtual void WriteMenuEditor() {}
  // Reloads the menu editor and the data-dependent controls, applies the layout and shows
  // the current editor page again.
  virtual void ReloadEditor() {}
  // The display of the data-aware controls is switched off or on (main page control).
  virtual void SetDisplayEnabled(bool enabled) { (void)enabled; }
};

// The upload marks as a publication changes them: every `dirty` flag of the table set
// cleared (one statement per table), and the flag of one row set again. The data module
// and the copy that a publication prepares for its backup run the same statements, so that
// both files end with the same bytes.
void ClearDirtyFlags(Connection& connection);
void MarkRowDirty(Connection& connection, const QString& table, qint64 rowid);

// The one data module: the connection to the current branch's table set, one record set
// per table under the names the rest of the program uses (`TableNeu`, `TablewNeu`, ...),
// and the record rules (defaults, dirty marks, delete cascade, automatic master records).
class SiteDataModule {
 public:
  struct Options {
    QString program_directory;  // empty: base::ProgramDirectory()
    base::Interaction* interaction = nullptr;
    BranchView* view = nullptr;
    // ClearSiteDirectory after a branch switch.
    std::function<void()> site_cleaner;
    // Shows the WaitWindow while an old schema is raised.
    std::function<std::unique_ptr<base::Progress>()> wait_window;
    // SchemaUpgrade for a stored `Version` below 3080; it writes `Version` itself. Without
    // one the version is simply raised (a set created by this release needs no step).
    std::function<void(base::Progress&)> schema_upgrade;
  };

  // The creation: SchemaVersion check, SetBranch(`Letzte Filiale`), OpenAllTables, the
  // preset filter. Throws karvista::Error with the engine's message when the data cannot be
  // opened. The settings file must outlive the data module.
  SiteDataModule(base::IniFile& settings, Options options);
  ~SiteDataModule();
  SiteDataModule(const SiteDataModule&) = delete;
  SiteDataModule& operator=(const SiteDataModule&) = delete;

  // True while the connection to the current branch's table set is open.
  bool IsConnected() const { return connection_.IsConnected(); }
  // `Neu` of the menu entry with that `nr`; empty when there is none.
  QString MenuLabel(int nr) const;
  // Posts every table that is being edited or inserted into.
  void PostPendingEdits() { PostPendingEditsResult(); }
  void PackAllTables(base::Progress& progress);
  void CloseAllTables();
  // The "Filialen" menu item with this caption was clicked (Filialwechsel).
  void SwitchBranch(const QString& menu_caption);

  // The table object by its name ("TableNeu", "TablewBTop3") or by its file ("neu",
  // "wtop3.adt"); throws for an unknown one.
  RecordSet& Table(const QString& name);
  const RecordSet& Table(const QString& name) const;
  RecordSet* FindTable(const QString& name);
  // The object names of every table, in the order OpenAllTables opens them (ac, ar last).
  QStringList TableObjectNames() const;
  QString ObjectNameOf(const QString& file_name) const;
  // Page number of a free-page table object (1..14; `TableTopsec1` carries 1), else 0.
  int PageNumberOf(const QString& object_name) const;
  Connection& connection() { return connection_; }
  base::IniFile& settings() { return settings_; }
  const base::IniFile& settings() const { return settings_; }
  QString program_directory() const { return program_directory_; }
  void SetView(BranchView* view) { options_.view = view; }

  void OpenAllTables();
  // Returns 6 (yes), as the save command expects.
  int PostPendingEditsResult();
  void SuspendDisplay();
  void ResumeDisplay();
  void SweepEmptyRecords();
  void MarkAllDirty(bool all_directories);
  void ClearAllDirty();
  PageActivity IsPageActive(int nr) const;
  QString MenuLabelByOrg(const QString& org) const;
  // The menu entries an info box can link to (every row but the group headings), in menu
  // order, as page number and label. Empty when the menu cannot be read.
  std::vector<std::pair<int, QString>> LinkableMenuEntries();

  // The after-scroll state of a list table object, as last computed.
  ScrollState scroll_state(const QString& object_name) const;
  // Called after each computed state (the main window updates its buttons from it).
  void SetScrollListener(std::function<void(const QString&, const ScrollState&)> listener) {
    scroll_listener_ = std::move(listener);
  }

  // The flags read by the record rules.
  bool sweep_in_progress() const { return sweep_in_progress_; }
  void SetGenerating(bool on) { generating_ = on; }
  bool generating() const { return generating_; }
  bool opening() const { return opening_; }

  // Branches.
  void SetBranch(int number);
  const BranchInfo& current_branch() const { return branch_; }
  QString CurrentBranchIdentifier() const { return branch_.identifier; }
  // As the settings have it now: a publication's account data store the address there after
  // the branch was opened.
  QString CurrentSiteUrl() const;
  QString CustomerNumber() const;  // "00000" when none
  QString BranchDirectory() const;
  QString window_caption() const { return caption_; }
  QString checked_branch_name() const { return checked_name_; }
  // "Anlegen". A refusal throws BranchRefusal before anything is written.
  void CreateBranch(const QString& identifier, const QString& name, bool empty_data);
  // "Ändern".
  void RenameBranch(const QString& identifier, const QString& name);
  QStringList BranchListEntries() const { return store::BranchListEntries(settings_); }

  // The `layout` of `lay.adt` (the layout named in the layout chooser).
  QString CurrentLayoutName() const;
  void ApplyMenuFilter();

 private:
  struct TableObject {
    QString object;  // "TableNeu"
    QString file;    // "neu"
    int page = 0;    // free pages
    std::unique_ptr<RecordSet> set;
  };

  void CreateTableObjects();
  void InstallRules(TableObject& t);
  void OnNewRecord(TableObject& t);
  void OnBeforePost(TableObject& t);
  void OnBeforeDelete(TableObject& t);
  void OnBeforeDetailInsert(TableObject& t);
  void OnAfterScroll(TableObject& t);
  QString MenuLabelBy(const QString& field, const QVariant& key) const;
  void RefreshOpenTables();
  bool IsRecordEmpty(const TableObject& t) const;
  void ReportError(const QString& text);
  QStringList OpenOrder() const;
  QStringList PostOrder() const;
  QString PictureTableOf(const QString& file) const;   // "wneu", "" when none
  QString DocumentTableOf(const QString& file) const;  // "dtop3", "" when none

  base::IniFile& settings_;
  Options options_;
  QString program_directory_;
  Connection connection_;
  std::vector<std::unique_ptr<TableObject>> tables_;
  QHash<QString, TableObject*> by_name_;  // lower-cased object and file names
  std::map<QString, ScrollState> scroll_;
  std::function<void(const QString&, const ScrollState&)> scroll_listener_;
  BranchInfo branch_;
  QString caption_;
  QString checked_name_;
  bool sweep_in_progress_ = false;
  bool generating_ = false;
  bool opening_ = false;
  bool display_suspended_ = false;
};

int StoredSchemaVersion(const base::IniFile& settings);

// The values the record rules give a new record of this table (logical fields start as
// false besides), for writers that insert whole records in one statement.
QList<QPair<QString, QVariant>> NewRecordValues(const QString& table);

}  // namespace karvista::store
