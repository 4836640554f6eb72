#include "gui/app/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QSessionManager>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <initializer_list>

#include "base/error.h"
#include "base/paths.h"
#include "base/release.h"
#include "connection/dial_up_service.h"
#include "gui/app/command_icons.h"
#include "gui/app/editor_pages.h"
#include "gui/app/options_dialog.h"
#include "gui/app/tips_window.h"
#include "gui/connection/proxy_settings_dialog.h"
#include "gui/preview/browser_window.h"
#include "platform/shell_open.h"
#include "publish/password_store.h"

namespace karvista::gui {
namespace {

const char kPageNumberProperty[] = "pageNumber";

bool IsRecordCommand(Command id) {
  return id >= Command::kFirst && id <= Command::kDown && id != Command::kSave;
}

bool IsSiteCommand(Command id) { return id >= Command::kPreview && id <= Command::kQr; }

bool IsFormattingCommand(Command id) { return id >= Command::kCut; }

}  // namespace

MainWindow::MainWindow(app::ShellLifecycle& lifecycle, QWidget* parent)
    : QMainWindow(parent), lifecycle_(lifecycle) {
  setObjectName(QStringLiteral("MainWindow"));
  setWindowIcon(MakeApplicationIcon());
  lifecycle_.Create();

  BuildCommands();
  BuildMenus();
  BuildTabs();
  BuildStatusBar();
  SetBranchCaption(QString(), QString());

  const app::BranchMenu& branches = lifecycle_.branch_menu();
  RebuildBranchMenu(branches.captions);
  SetBranchMenuVisible(branches.visible);

  // The window takes most of the screen but never more than it.
  QSize size(1280, 860);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    size = size.boundedTo(screen->availableSize() * 0.94);
  }
  resize(size);
  setMinimumSize(900, 600);

  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    connect(app, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager&) { HandleSystemShutdown(); });
  }
  UpdateDataState();
}

MainWindow::~MainWindow() { lifecycle_.OnMainWindowDestroyed(); }

QAction* MainWindow::AddCommand(Command id, const QString& text, const QString& hint, int icon) {
  auto* action = new QAction(MakeCommandIcon(static_cast<CommandIcon>(icon)), text, this);
  action->setToolTip(hint.isEmpty() ? text : hint);
  action->setStatusTip(hint.isEmpty() ? text : hint);
  commands_.insert(id, action);
  return action;
}

void MainWindow::BuildCommands() {
  using CI = CommandIcon;
  // The commands in the order of the bars; an empty hint shows the text as the tooltip.
  static const struct {
    Command id;
    const char* text;
    const char* hint;
    CommandIcon icon;
    bool checkable;
  } kCommands[] = {
      {Command::kFirst, "Erster Datensatz", "", CI::kFirst, false},
      {Command::kPrior, "Vorheriger Datensatz", "", CI::kPrior, false},
      {Command::kNext, "Nächster Datensatz", "", CI::kNext, false},
      {Command::kLast, "Letzer Datensatz", "", CI::kLast, false},
      {Command::kInsert, "Einfügen", "Fügt einen neuen Datensatz ein", CI::kInsert, false},
      {Command::kDelete, "Datensatz löschen", "", CI::kDelete, false},
      {Command::kPost, "Änderungen Übernehmen", "", CI::kPost, false},
      {Command::kCancel, "Abbrechen", "", CI::kCancel, false},
      {Command::kSave, "&Speichern", "Speichern", CI::kSave, false},
      {Command::kUp, "Hoch", "Aktuellen Datensatz um eine Position nach oben verschieben", CI::kUp,
       false},
      {Command::kDown, "Runter", "Aktuellen Datensatz um eine Position nach unten verschieben",
       CI::kDown, false},
      {Command::kPreview, "Vorschau",
       "Zeigt eine lokale Vorschau des aktuellen Bearbeitungsstands der Webseiten.", CI::kPreview,
       false},
      {Command::kMobilePreview, "Mobil",
       "Zeigt eine lokale Vorschau des aktuellen Bearbeitungsstands der Webseiten.", CI::kMobile,
       false},
      {Command::kSend, "Senden",
       "Sendet die hier eingegeben Daten ins Internet und aktualisiert damit den "
       "Internetauftritt.",
       CI::kSend, false},
      {Command::kQr, "QR", "Erzeugt einen QR-Code zum Scannen für Mobilgeräte", CI::kQr, false},
      {Command::kCut, "Ausschneiden", "", CI::kCut, false},
      {Command::kCopy, "Kopieren", "", CI::kCopy, false},
      {Command::kPaste, "Einfügen", "Text aus der Zwischenablage einfügen", CI::kPaste, false},
      {Command::kBold, "Fett", "", CI::kBold, true},
      {Command::kItalic, "Kursiv", "", CI::kItalic, true},
      {Command::kUnderline, "Unterstrichen", "", CI::kUnderline, true},
      {Command::kStrikeOut, "Durchgestrichen", "", CI::kStrikeOut, true},
      {Command::kSmaller, "Schrift verkleinern", "", CI::kSmaller, false},
      {Command::kLarger, "Schrift vergrößern", "", CI::kLarger, false},
      {Command::kSuperscript, "Hochgestellt", "", CI::kSuperscript, true},
      {Command::kSubscript, "Tiefgestellt", "", CI::kSubscript, true},
      {Command::kTextColour, "Textfarbe", "", CI::kTextColour, false},
      {Command::kHighlight, "BLAU", "Text blau hervorheben", CI::kHighlight, false},
      {Command::kTable, "Tabelle", "Tabelle einfügen", CI::kTable, false},
  };
  for (const auto& c : kCommands) {
    QAction* action = AddCommand(c.id, QString::fromUtf8(c.text), QString::fromUtf8(c.hint),
                                 static_cast<int>(c.icon));
    if (c.checkable) action->setCheckable(true);
  }
  command(Command::kSave)->setShortcut(QKeySequence::Save);
  // The record commands by the keyboard; their tooltips name the keys. In a text field the
  // field keeps the keys it has itself (Strg+Pos1, Strg+Entf).
  static const struct {
    Command id;
    QKeyCombination keys;
    const char* name;
  } kKeys[] = {
      {Command::kFirst, Qt::CTRL | Qt::Key_Home, "Strg+Pos1"},
      {Command::kPrior, Qt::CTRL | Qt::Key_PageUp, "Strg+Bild↑"},
      {Command::kNext, Qt::CTRL | Qt::Key_PageDown, "Strg+Bild↓"},
      {Command::kLast, Qt::CTRL | Qt::Key_End, "Strg+Ende"},
      {Command::kInsert, Qt::CTRL | Qt::Key_N, "Strg+N"},
      {Command::kDelete, Qt::CTRL | Qt::Key_Delete, "Strg+Entf"},
      {Command::kPost, Qt::CTRL | Qt::Key_Return, "Strg+Eingabe"},
      {Command::kCancel, QKeyCombination(Qt::Key_Escape), "Esc"},
      {Command::kSave, QKeyCombination(), "Strg+S"},
  };
  for (const auto& k : kKeys) {
    QAction* a = command(k.id);
    if (k.keys.key() != Qt::Key(0)) a->setShortcut(QKeySequence(k.keys));
    a->setToolTip(QStringLiteral("%1 (%2)").arg(a->toolTip(), QString::fromUtf8(k.name)));
  }

  auto* records = addToolBar(QStringLiteral("Datensätze"));
  records->setObjectName(QStringLiteral("CommandBar"));
  records->setMovable(false);
  records->setIconSize(QSize(22, 22));
  auto add_group = [this](QToolBar* bar, std::initializer_list<Command> ids) {
    for (Command id : ids) bar->addAction(command(id));
    bar->addSeparator();
  };
  add_group(records, {Command::kFirst, Command::kPrior, Command::kNext, Command::kLast});
  add_group(records,
            {Command::kInsert, Command::kDelete, Command::kPost, Command::kCancel, Command::kSave});
  add_group(records, {Command::kUp, Command::kDown});
  // The site commands are the ones a dealer looks for: they carry their names.
  for (Command id : {Command::kPreview, Command::kMobilePreview, Command::kSend, Command::kQr}) {
    records->addAction(command(id));
    if (auto* button = qobject_cast<QToolButton*>(records->widgetForAction(command(id)))) {
      button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
  }

  auto* text = addToolBar(QStringLiteral("Text"));
  text->setObjectName(QStringLiteral("FormatBar"));
  text->setMovable(false);
  text->setIconSize(QSize(20, 20));
  add_group(text, {Command::kCut, Command::kCopy, Command::kPaste});
  add_group(text, {Command::kBold, Command::kItalic, Command::kUnderline, Command::kStrikeOut});
  for (Command id :
       {Command::kSmaller, Command::kLarger, Command::kSuperscript, Command::kSubscript,
        Command::kTextColour, Command::kHighlight, Command::kTable})
    text->addAction(command(id));

  connect(command(Command::kSave), &QAction::triggered, this, &MainWindow::Save);
  for (auto it = commands_.cbegin(); it != commands_.cend(); ++it) {
    if (IsFormattingCommand(it.key()) || IsSiteCommand(it.key())) it.value()->setEnabled(false);
  }
}

void MainWindow::BuildMenus() {
  file_menu_ = menuBar()->addMenu(QStringLiteral("&Datei"));
  file_menu_->addAction(command(Command::kSave));
  file_menu_->addSeparator();
  file_menu_->addAction(command(Command::kPreview));
  file_menu_->addAction(command(Command::kMobilePreview));
  file_menu_->addAction(command(Command::kSend));
  // Enabled once a branch's data can be restored (SendCommands).
  receive_backup_ = file_menu_->addAction(QStringLiteral("Datensicherung &empfangen..."));
  receive_backup_->setObjectName(QStringLiteral("actionDatensicherungEmpfangen"));
  receive_backup_->setEnabled(false);
  file_menu_->addSeparator();
  QAction* quit =
      file_menu_->addAction(MakeCommandIcon(CommandIcon::kExit), QStringLiteral("&Beenden"));
  quit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
  quit->setObjectName(QStringLiteral("actionBeenden"));
  connect(quit, &QAction::triggered, this, &QWidget::close);

  branch_menu_ = menuBar()->addMenu(QStringLiteral("&Filialen"));
  branch_menu_->setObjectName(QStringLiteral("menuFilialen"));
  branch_group_ = new QActionGroup(this);
  branch_group_->setExclusive(true);
  connect(branch_group_, &QActionGroup::triggered, this, &MainWindow::OnBranchAction);

  extras_menu_ = menuBar()->addMenu(QStringLiteral("&Extras"));
  QAction* options = extras_menu_->addAction(MakeCommandIcon(CommandIcon::kOptions),
                                             QStringLiteral("&Optionen..."));
  options->setObjectName(QStringLiteral("actionOptionen"));
  connect(options, &QAction::triggered, this, &MainWindow::ShowOptions);
  QAction* internet = extras_menu_->addAction(QStringLiteral("&Proxyeinstellungen..."));
  internet->setObjectName(QStringLiteral("actionProxyeinstellungen"));
  connect(internet, &QAction::triggered, this, &MainWindow::ShowInternetSettings);

  help_menu_ = menuBar()->addMenu(QStringLiteral("&Hilfe"));
  QAction* help =
      help_menu_->addAction(MakeCommandIcon(CommandIcon::kHelp), QStringLiteral("&Hilfe"));
  help->setShortcut(QKeySequence::HelpContents);
  connect(help, &QAction::triggered, this, &MainWindow::OpenHelp);
  QAction* news = help_menu_->addAction(MakeCommandIcon(CommandIcon::kNews),
                                        QStringLiteral("&Neuerungen dieser Version..."));
  connect(news, &QAction::triggered, this, &MainWindow::ShowReleaseNews);
  help_menu_->addSeparator();
  QAction* about =
      help_menu_->addAction(MakeCommandIcon(CommandIcon::kInfo), QStringLiteral("In&fo ..."));
  connect(about, &QAction::triggered, this, &MainWindow::ShowAbout);
}

void MainWindow::BuildTabs() {
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("PageControl"));
  tabs_->setDocumentMode(false);
  tabs_->setUsesScrollButtons(true);
  tabs_->tabBar()->setExpanding(false);
  tabs_->tabBar()->setElideMode(Qt::ElideNone);
  for (const gui::EditorPage& page : EditorPages()) {
    auto* widget = new QWidget(tabs_);
    widget->setObjectName(page.object_name);
    widget->setProperty(kPageNumberProperty, page.page_number);
    tabs_->addTab(widget, page.caption);
  }

  // With this many pages most tabs sit outside the bar; the list reaches every one of them.
  auto* pages = new QToolButton(tabs_);
  pages->setText(QStringLiteral("Alle Seiten \u25BE"));
  pages->setStyleSheet(
      QStringLiteral("QToolButton { padding: 2px 8px; }"
                     "QToolButton::menu-indicator { image: none; width: 0; }"));
  pages->setToolTip(QStringLiteral("Alle Seiten des Editors"));
  pages->setPopupMode(QToolButton::InstantPopup);
  pages->setToolButtonStyle(Qt::ToolButtonTextOnly);
  pages->setAutoRaise(true);
  auto* list = new QMenu(pages);
  connect(list, &QMenu::aboutToShow, this, [this, list] {
    list->clear();
    for (int i = 0; i < tabs_->count(); ++i) {
      if (!tabs_->isTabVisible(i)) continue;
      QAction* a = list->addAction(tabs_->tabText(i));
      a->setCheckable(true);
      a->setChecked(i == tabs_->currentIndex());
      connect(a, &QAction::triggered, tabs_, [this, i] { tabs_->setCurrentIndex(i); });
    }
  });
  pages->setMenu(list);
  tabs_->setCornerWidget(pages, Qt::TopRightCorner);

  setCentralWidget(tabs_);
}

void MainWindow::BuildStatusBar() {
  branch_label_ = new QLabel(this);
  data_label_ = new QLabel(this);
  for (QLabel* label : {branch_label_, data_label_}) label->setContentsMargins(10, 0, 10, 0);
  data_label_->setText(QStringLiteral("Datenverzeichnis: %1")
                           .arg(QDir::toNativeSeparators(base::ProgramDirectory())));
  statusBar()->addPermanentWidget(branch_label_);
  statusBar()->addPermanentWidget(data_label_);
}

QWidget* MainWindow::EditorPage(int page_number) const {
  for (int i = 0; i < tabs_->count(); ++i) {
    QWidget* page = tabs_->widget(i);
    if (page->property(kPageNumberProperty).toInt() == page_number) return page;
  }
  return nullptr;
}

void MainWindow::SetDataModule(app::DataModuleHooks* data_module) {
  lifecycle_.SetDataModule(data_module);
  UpdateDataState();
}

void MainWindow::UpdateDataState() {
  const bool connected =
      lifecycle_.data_module() != nullptr && lifecycle_.data_module()->IsConnected();
  for (auto it = commands_.cbegin(); it != commands_.cend(); ++it) {
    if (IsRecordCommand(it.key())) it.value()->setEnabled(connected);
  }
  if (!connected) {
    branch_label_->setText(QStringLiteral("Keine Filiale geöffnet"));
    statusBar()->showMessage(QStringLiteral("Bereit"));
  }
}

void MainWindow::AddBranchMenuItem(const QString& name) {
  QAction* action = branch_menu_->addAction(MakeCommandIcon(CommandIcon::kBranch), name);
  action->setCheckable(true);
  action->setIconVisibleInMenu(false);
  branch_group_->addAction(action);
}

void MainWindow::RebuildBranchMenu(const QStringList& names) {
  QString checked;
  if (QAction* current = branch_group_->checkedAction()) checked = current->text();
  for (QAction* action : branch_group_->actions()) {
    branch_group_->removeAction(action);
    branch_menu_->removeAction(action);
    action->deleteLater();
  }
  for (const QString& name : names) AddBranchMenuItem(name);
  if (!checked.isEmpty()) CheckBranchMenuItem(checked);
}

void MainWindow::SetBranchMenuVisible(bool visible) {
  branch_menu_->menuAction()->setVisible(visible);
}

bool MainWindow::branch_menu_visible() const { return branch_menu_->menuAction()->isVisible(); }

QStringList MainWindow::branch_menu_captions() const {
  QStringList captions;
  for (QAction* action : branch_group_->actions()) captions << action->text();
  return captions;
}

void MainWindow::CheckBranchMenuItem(const QString& name) {
  for (QAction* action : branch_group_->actions()) action->setChecked(action->text() == name);
}

void MainWindow::SetBranchCaption(const QString& identifier, const QString& name) {
  setWindowTitle(app::MainWindowCaption(identifier, name));
  if (!identifier.isEmpty() || !name.isEmpty()) {
    branch_label_->setText(QStringLiteral("Filiale: %1").arg(name.isEmpty() ? identifier : name));
  }
}

void MainWindow::OnBranchAction(QAction* action) {
  const QString caption = action->text();
  Q_EMIT BranchMenuItemTriggered(caption);
  if (app::DataModuleHooks* data = lifecycle_.data_module()) {
    try {
      data->SwitchBranch(caption);
    } catch (const Error& error) {
      lifecycle_.interaction().ShowError(QStringLiteral("Filialen"), error.message());
    }
  }
}

void MainWindow::Save() {
  lifecycle_.Save();
  statusBar()->showMessage(QStringLiteral("Gespeichert"), 3000);
}

void MainWindow::ShowOptions() {
  publish::KeyringPasswordStore keyring;
  OptionsDialog dialog(lifecycle_.settings(), lifecycle_.interaction(), this, &keyring);
  dialog.exec();
}

void MainWindow::ShowInternetSettings() {
  publish::KeyringPasswordStore keyring;
  connection::NoDialUpService dial_up;
  ProxySettingsDialog dialog(lifecycle_.settings(), lifecycle_.interaction(), dial_up, &keyring,
                             this);
  dialog.exec();
}

void MainWindow::ShowReleaseNews() {
  if (tips_) {
    tips_->raise();
    tips_->activateWindow();
    return;
  }
  tips_ = new TipsWindow(app::ReleaseNews(), this);
  tips_->setAttribute(Qt::WA_DeleteOnClose);
  connect(tips_, &TipsWindow::Finished, this,
          [this](bool show_again) { lifecycle_.FinishReleaseNews(show_again); });
  tips_->open();
}

void MainWindow::ShowAbout() {
  QMessageBox box(this);
  box.setWindowTitle(QStringLiteral("Info über Karvista"));
  box.setIconPixmap(MakeApplicationIcon().pixmap(64, 64));
  box.setText(QStringLiteral("<b>Karvista %1</b>").arg(base::ReleaseText()));
  box.setInformativeText(
      QStringLiteral("Ihr Internetauftritt für das Autohaus: Seiten bearbeiten, Vorschau "
                     "ansehen und veröffentlichen.\n\nDatenverzeichnis: %1")
          .arg(QDir::toNativeSeparators(base::ProgramDirectory())));
  box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  box.exec();
}

void MainWindow::OpenHelp() {
  const QString help = base::ShareDirectory() + QStringLiteral("help/karvista.html");
  if (QFileInfo::exists(help)) {
    // Without a default browser the help opens in the program's own window.
    auto* opener = findChild<PageOpener*>(QStringLiteral("HelpOpener"));
    if (!opener) {
      opener = new PageOpener(lifecycle_.interaction(), this);
      opener->setObjectName(QStringLiteral("HelpOpener"));
    }
    opener->Open(help, QStringLiteral("Hilfe"), QStringLiteral("Die Hilfe"));
  } else {
    lifecycle_.interaction().Warning(
        QStringLiteral("Hilfe"),
        QStringLiteral("Die Hilfe konnte nicht geöffnet werden. Bitte prüfen Sie, ob ein "
                       "Browser eingerichtet ist."));
  }
}

void MainWindow::HandleSystemShutdown() {
  lifecycle_.OnSystemShutdown([] { QCoreApplication::processEvents(); });
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shown_once_) return;
  shown_once_ = true;
  Q_EMIT FirstShown();
  if (lifecycle_.show_release_news()) ShowReleaseNews();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  lifecycle_.OnWindowClosing();
  event->accept();
}

}  // namespace karvista::gui
