#pragma once

#include <QMainWindow>
#include <QMap>
#include <QPointer>

#include "app/shell_lifecycle.h"

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QSessionManager;
class QTabWidget;
class QToolBar;

namespace karvista::gui {

class TipsWindow;

// The commands of the command bar above the tabs. The editor points each at the tables of the
// current tab; until then the record and site commands stay disabled, and the formatting
// commands are enabled only while a rich-text editor has the focus.
enum class Command {
  kFirst,
  kPrior,
  kNext,
  kLast,
  kInsert,
  kDelete,
  kPost,
  kCancel,
  kSave,
  kUp,
  kDown,
  kPreview,
  kMobilePreview,
  kSend,
  kQr,
  kCut,
  kCopy,
  kPaste,
  kBold,
  kItalic,
  kUnderline,
  kStrikeOut,
  kSmaller,
  kLarger,
  kSuperscript,
  kSubscript,
  kTextColour,
  kHighlight,
  kTable,
};

// The main window frame: menu bar, command bar, the editor's tab control with every page,
// status bar. Its creation runs the shell's creation steps (settings, engine configuration,
// ablink.dat, "Filialen" menu, pick lists); closing and destruction run the shell's end.
class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(app::ShellLifecycle& lifecycle, QWidget* parent = nullptr);
  ~MainWindow() override;

  app::ShellLifecycle& lifecycle() { return lifecycle_; }

  // The data module, created after this window; nullptr: an empty frame.
  void SetDataModule(app::DataModuleHooks* data_module);

  QTabWidget* editor_tabs() const { return tabs_; }
  // The page of the tab with this page number; nullptr when there is none.
  QWidget* EditorPage(int page_number) const;
  QAction* command(Command id) const { return commands_.value(id); }

  QMenu* file_menu() const { return file_menu_; }
  QMenu* branch_menu() const { return branch_menu_; }
  QMenu* extras_menu() const { return extras_menu_; }
  QMenu* help_menu() const { return help_menu_; }
  // "Datensicherung empfangen" of the "Datei" menu.
  QAction* receive_backup_action() const { return receive_backup_; }

  // The "Filialen" menu (AddBranchMenuItem, shown/hidden, check mark, rebuilt after a rename).
  void AddBranchMenuItem(const QString& name);
  void RebuildBranchMenu(const QStringList& names);
  void SetBranchMenuVisible(bool visible);
  bool branch_menu_visible() const;
  QStringList branch_menu_captions() const;
  void CheckBranchMenuItem(const QString& name);

  // "Karvista 3.08.0" and, once a branch is current, " : " + identifier + " " + name.
  void SetBranchCaption(const QString& identifier, const QString& name);

  // The desktop session asks whether it may end (QGuiApplication::commitDataRequest).
  void HandleSystemShutdown();

  // Commands of the menus, also used by tests.
  void ShowOptions();
  void ShowInternetSettings();
  void ShowReleaseNews();
  void ShowAbout();

 Q_SIGNALS:
  // First show: the editor selects its page, the stock import runs after "repdoc", the layout
  // is applied.
  void FirstShown();
  void BranchMenuItemTriggered(const QString& caption);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildCommands();
  void BuildMenus();
  void BuildTabs();
  void BuildStatusBar();
  QAction* AddCommand(Command id, const QString& text, const QString& hint, int icon);
  void OnBranchAction(QAction* action);
  void Save();
  void OpenHelp();
  void UpdateDataState();

  app::ShellLifecycle& lifecycle_;
  QMap<Command, QAction*> commands_;
  QTabWidget* tabs_ = nullptr;
  QMenu* file_menu_ = nullptr;
  QMenu* branch_menu_ = nullptr;
  QMenu* extras_menu_ = nullptr;
  QMenu* help_menu_ = nullptr;
  QAction* receive_backup_ = nullptr;
  QActionGroup* branch_group_ = nullptr;
  QLabel* branch_label_ = nullptr;
  QLabel* data_label_ = nullptr;
  QPointer<TipsWindow> tips_;
  bool shown_once_ = false;
};

}  // namespace karvista::gui
