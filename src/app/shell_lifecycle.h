#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "app/startup.h"
#include "base/error.h"
#include "base/ini_file.h"
#include "base/interaction.h"
#include "base/progress.h"
#include "store/site_data_module.h"

namespace karvista::app {

// What the shell needs of the data module while the program starts and ends. The program's
// composition root implements it over store::SiteDataModule; the main window runs on an empty
// frame without one. Failures throw karvista::Error with the engine's message.
class DataModuleHooks {
 public:
  virtual ~DataModuleHooks() = default;

  // True while the connection to the current branch's table set is open.
  virtual bool IsConnected() const = 0;
  // `Neu` of the menu entry with that `nr`; empty when there is none.
  virtual QString MenuLabel(int nr) const = 0;
  // Posts every table that is being edited or inserted into.
  virtual void PostPendingEdits() = 0;
  virtual void PackAllTables(base::Progress& progress) = 0;
  virtual void CloseAllTables() = 0;
  // The "Filialen" menu item with this caption was clicked (Filialwechsel).
  virtual void SwitchBranch(const QString& menu_caption) { (void)menu_caption; }
};

// A data module of the store as the shell sees it, for a caller that owns the data module
// itself and only lends it to the main window.
class SiteDataModuleHooks : public DataModuleHooks {
 public:
  explicit SiteDataModuleHooks(store::SiteDataModule& data) : data_(data) {}
  bool IsConnected() const override { return data_.IsConnected(); }
  QString MenuLabel(int nr) const override { return data_.MenuLabel(nr); }
  void PostPendingEdits() override { data_.PostPendingEdits(); }
  void PackAllTables(base::Progress& progress) override { data_.PackAllTables(progress); }
  void CloseAllTables() override { data_.CloseAllTables(); }
  void SwitchBranch(const QString& menu_caption) override { data_.SwitchBranch(menu_caption); }

 private:
  store::SiteDataModule& data_;
};

inline const QString kClosingCaption = QStringLiteral("Karvista wird beendet");
inline const QString kRegistryKeyError =
    QStringLiteral("Fehler beim Öffnen des erstellten Schlüssels");

// The life of the program from the creation of the main window to its destruction, without
// widgets: the main window calls these steps from its handlers and shows what they decide.
//
// Normal end: OnWindowClosing (menu editor written, edits posted) -> OnDataModuleDestroyed
// (WaitWindow "Karvista wird beendet", registry values, pack, close) -> OnMainWindowDestroyed
// (settings objects released, generated files removed).
// End of the desktop session: OnSystemShutdown (menu editor written, tables closed, flag set);
// every later step then skips its work, except that the generated files are still removed.
class ShellLifecycle {
 public:
  // Opens and shows the WaitWindow; closing it is the end of the returned object's life.
  using WaitWindowOpener = std::function<std::unique_ptr<base::Progress>()>;

  // The ProgramDirectory must be set.
  ShellLifecycle(StartupArguments arguments, base::Interaction& interaction);
  ~ShellLifecycle();

  // Main window creation, in its order: the settings file Qel.dat, the engine configuration
  // adslocal.cfg, ablink.dat, the "Filialen" menu, the pick lists, the decision about the
  // release news. A failing engine configuration is reported and start-up goes on.
  void Create();

  const StartupArguments& arguments() const { return arguments_; }
  base::Interaction& interaction() { return interaction_; }
  // Both live from Create() until OnMainWindowDestroyed().
  base::IniFile& settings();
  base::IniFile& ablink();
  const BranchMenu& branch_menu() const { return branch_menu_; }
  bool show_release_news() const { return show_release_news_; }
  // The tips window was closed.
  void FinishReleaseNews(bool show_again_next_start);

  // The data module, created after the main window; nullptr while there is none.
  void SetDataModule(DataModuleHooks* data_module) { data_module_ = data_module; }
  DataModuleHooks* data_module() const { return data_module_; }
  // Writes the menu editor's pending changes to menu.adt.
  void SetMenuEditorWriter(std::function<void()> writer) {
    menu_editor_writer_ = std::move(writer);
  }
  // ClearSiteDirectory: removes the generated site files.
  void SetSiteCleaner(std::function<void()> cleaner) { site_cleaner_ = std::move(cleaner); }
  void SetWaitWindowOpener(WaitWindowOpener opener) { wait_window_opener_ = std::move(opener); }

  // "Speichern": the menu editor's pending changes, then every pending edit is posted.
  void Save();
  void OnWindowClosing();
  // The desktop session asks whether it may end; the answer is always yes. process_events lets
  // pending events run first.
  void OnSystemShutdown(const std::function<void()>& process_events);
  bool system_shutdown() const { return system_shutdown_; }
  void OnDataModuleDestroyed();
  void OnMainWindowDestroyed();

  // The values the stock-export tool reads, as they are written at exit.
  QList<QPair<QString, QString>> RegistryValues() const;

 private:
  void Report(const Error& error);
  void WriteMenuEditor();

  StartupArguments arguments_;
  base::Interaction& interaction_;
  std::optional<base::IniFile> settings_;
  std::optional<base::IniFile> ablink_;
  BranchMenu branch_menu_;
  bool show_release_news_ = false;
  DataModuleHooks* data_module_ = nullptr;
  std::function<void()> menu_editor_writer_;
  std::function<void()> site_cleaner_;
  WaitWindowOpener wait_window_opener_;
  bool system_shutdown_ = false;
  bool main_window_destroyed_ = false;
};

}  // namespace karvista::app
