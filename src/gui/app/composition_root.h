#pragma once

#include <QPointer>
#include <memory>

#include "app/shell_lifecycle.h"
#include "gui/app/main_window.h"
#include "gui/app/shell_runner.h"
#include "store/site_data_module.h"

class QAction;

// The composition root of the desktop program: the one place where the windows are joined to
// the core. It creates the data module over the current branch, the page editor bound to it,
// the preview commands and the generation host, and gives the shell the site cleaner; every
// other window receives what it needs from here. main() only runs what ComposeProgram returns.

namespace karvista::gui {

class CampaignCommands;
class PageEditor;
class PreviewCommands;
class SendCommands;
class PublishWindows;
class EditorGenerationHost;

// The main window's side of the branches: caption, "Filialen" menu and the editor's
// display follow what the data module decides.
class MainWindowBranchView : public store::BranchView {
 public:
  explicit MainWindowBranchView(MainWindow& window) : window_(&window) {}
  void SetBranchCaption(const QString& identifier, const QString& name) override;
  void CheckBranchMenuItem(const QString& name) override;
  void AddBranchMenuItem(const QString& name) override;
  void RebuildBranchMenu(const QStringList& names) override;
  void SetBranchMenuVisible(bool visible) override;
  void SetDisplayEnabled(bool enabled) override;
  void WriteMenuEditor() override;
  void ReloadEditor() override;

  // The page editor joins once the data module exists; until then the calls do nothing.
  void SetEditor(PageEditor* editor) { editor_ = editor; }

 private:
  QPointer<MainWindow> window_;
  PageEditor* editor_ = nullptr;  // owned by SiteDataModuleAdapter
};

// SiteDataModule as the main window holds it: the view lives as long as the data module
// that calls it, and the command "Filialen registrieren" opens the branch window.
class SiteDataModuleAdapter : public app::DataModuleHooks {
 public:
  SiteDataModuleAdapter(MainWindow& window, base::IniFile& settings,
                        base::Interaction& interaction);
  ~SiteDataModuleAdapter() override;

  store::SiteDataModule& data() { return *data_; }
  QAction* registration_action() const { return registration_action_; }
  SendCommands* send_commands() const;
  CampaignCommands* campaign_commands() const;
  PageEditor& editor() { return *editor_; }
  // Opens "Filialen registrieren" modally.
  void ShowBranchRegistration();
  // The stock import of a start with "repdoc".
  void ImportDealerStockAtStart();

  bool IsConnected() const override { return data_->IsConnected(); }
  QString MenuLabel(int nr) const override { return data_->MenuLabel(nr); }
  void PostPendingEdits() override { data_->PostPendingEdits(); }
  void PackAllTables(base::Progress& progress) override { data_->PackAllTables(progress); }
  void CloseAllTables() override { data_->CloseAllTables(); }
  void SwitchBranch(const QString& menu_caption) override { data_->SwitchBranch(menu_caption); }

 private:
  MainWindow& window_;
  base::Interaction& interaction_;
  MainWindowBranchView view_;
  std::unique_ptr<store::SiteDataModule> data_;
  // Declared after data_: the editor's controls are bound to its record sets and go first.
  std::unique_ptr<PageEditor> editor_;
  // The editor's part in a preview run: menu editor, pending edits, empty records.
  std::unique_ptr<EditorGenerationHost> generation_host_;
  QPointer<PreviewCommands> preview_;
  QPointer<SendCommands> send_;
  QPointer<CampaignCommands> campaigns_;      // "QMX-Web Aktionen"
  QPointer<PublishWindows> publish_windows_;  // "Statistik" and "QR-Code"
  QPointer<QAction> registration_action_;
};

// The data module factory of the program (ShellOptions::data_module_factory). At the first
// start it asks for the first branch; nullptr when the user cancels that (the program then
// ends). Throws karvista::Error with the engine's message when the data cannot be opened.
std::unique_ptr<app::DataModuleHooks> CreateSiteDataModule(MainWindow& window);

// The desktop program as RunKarvista runs it: the data module factory above and
// ClearSiteDirectory when the main window goes. Call it first thing in main(): the time to the
// shown window is counted from here.
ShellOptions ComposeProgram();

}  // namespace karvista::gui
