#include "gui/pictures/password_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/error.h"
#include "gui/editor/source_provider.h"
#include "gui/toolkit/list_window_parts.h"
#include "store/record_set.h"

namespace karvista::gui {

PasswordWindow::PasswordWindow(SourceProvider& sources, QWidget* parent)
    : QDialog(parent), sources_(sources), users_(sources.data(), sources.interaction()) {
  setObjectName(QStringLiteral("PasswordWindow"));
  setWindowTitle(QStringLiteral("Passwortverwaltung"));
  setModal(true);
  users_.users().CheckBrowseMode();
  try {
    users_.HashClearPasswords();
  } catch (const Error& error) {
    sources_.interaction().ShowError(QStringLiteral("Passwortverwaltung"), error.message());
  }

  auto* outer = new QVBoxLayout(this);
  auto* h = new QHBoxLayout;
  grid_ = new QTableWidget(0, 3, this);
  grid_->setObjectName(QStringLiteral("UserGrid"));
  grid_->setHorizontalHeaderLabels(
      {QStringLiteral("Benutzername"), QStringLiteral("Passwort"), QStringLiteral("Info")});
  grid_->horizontalHeader()->resizeSection(0, 160);
  grid_->horizontalHeader()->resizeSection(1, 110);
  grid_->horizontalHeader()->setStretchLastSection(true);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->verticalHeader()->setVisible(false);
  connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
    if (!refreshing_ && row >= 0) users_.users().SetRecNo(row + 1), Refresh();
  });
  connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (refreshing_ || item->column() == 1) return;
    users_.users().SetRecNo(item->row() + 1);
    if (item->column() == 0)
      users_.SetLogin(item->text());
    else
      users_.SetInfo(item->text());
    Refresh();
  });
  connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
    if (column != 1) return;
    users_.users().SetRecNo(row + 1);
    Run(Command::kPassword);
  });
  h->addWidget(grid_, 1);

  auto* right = new QVBoxLayout;
  for (QPushButton* b : MakeCommandButtons<Command>(
           this,
           {
               {Command::kAdd, "Neuer Benutzer",
                "Einen Benutzer für den geschützten Bereich anlegen"},
               {Command::kPassword, "Passwort ändern",
                "Dem ausgewählten Benutzer ein neues Passwort geben"},
               {Command::kDelete, "Benutzer löschen", "Den ausgewählten Benutzer löschen"},
               {Command::kUp, "Hoch", "Aktuellen Datensatz um eine Position nach oben verschieben"},
               {Command::kDown, "Runter",
                "Aktuellen Datensatz um eine Position nach unten verschieben"},
           },
           buttons_, [this](Command command) { Run(command); }))
    right->addWidget(b);
  right->addStretch();
  h->addLayout(right);
  outer->addLayout(h, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  QPushButton* done = MakeDoneButton(this);
  buttons_.insert(Command::kDone, done);
  bottom->addWidget(done);
  outer->addLayout(bottom);
  resize(640, 320);
  if (parent) move(parent->geometry().center() - rect().center());
  Refresh();
}

void PasswordWindow::Refresh() {
  refreshing_ = true;
  std::vector<pictures::ProtectedUsers::Entry> entries;
  try {
    entries = users_.Entries();
  } catch (const Error& error) {
    sources_.interaction().ShowError(QStringLiteral("Passwortverwaltung"), error.message());
  }
  grid_->setRowCount(static_cast<int>(entries.size()));
  for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
    grid_->setItem(i, 0, new QTableWidgetItem(entries[i].login));
    auto* mask = new QTableWidgetItem(entries[i].has_password ? pictures::ProtectedUsers::Mask()
                                                              : QString());
    mask->setFlags(mask->flags() & ~Qt::ItemIsEditable);
    mask->setToolTip(QStringLiteral("Doppelklick: neues Passwort vergeben"));
    grid_->setItem(i, 1, mask);
    grid_->setItem(i, 2, new QTableWidgetItem(entries[i].info));
  }
  const int current = users_.current_row();
  if (current >= 0)
    grid_->setCurrentCell(current, grid_->currentColumn() < 0 ? 0 : grid_->currentColumn());
  buttons_[Command::kUp]->setEnabled(users_.CanMoveUp());
  buttons_[Command::kDown]->setEnabled(users_.CanMoveDown());
  buttons_[Command::kPassword]->setEnabled(current >= 0);
  buttons_[Command::kDelete]->setEnabled(current >= 0);
  refreshing_ = false;
}

void PasswordWindow::AddUser() {
  base::Interaction& ui = sources_.interaction();
  const QString caption = QStringLiteral("Passwortverwaltung");
  const std::optional<QString> login =
      ui.InputText(caption, QStringLiteral("Benutzername:"), QString(), false);
  if (!login) return;
  const QString login_problem = pictures::LoginProblem(*login);
  if (!login_problem.isEmpty()) {
    ui.ShowError(caption, login_problem);
    return;
  }
  const std::optional<QString> password =
      ui.InputText(caption, QStringLiteral("Passwort für „%1“:").arg(*login), QString(), true);
  if (!password) return;
  const QString problem = pictures::PasswordProblem(*password);
  if (!problem.isEmpty()) {
    ui.ShowError(caption, problem);
    return;
  }
  const std::optional<QString> repeated =
      ui.InputText(caption, QStringLiteral("Bitte wiederholen Sie das Passwort:"), QString(), true);
  if (!repeated) return;
  users_.Add(*login, *password, *repeated);
  Refresh();
}

void PasswordWindow::Run(Command command) {
  switch (command) {
    case Command::kAdd:
      AddUser();
      return;
    case Command::kPassword:
      users_.AskPassword();
      break;
    case Command::kDelete:
      users_.Remove();
      break;
    case Command::kUp:
      users_.MoveUp();
      break;
    case Command::kDown:
      users_.MoveDown();
      break;
    case Command::kDone:
      accept();
      return;
  }
  Refresh();
}

void PasswordWindow::closeEvent(QCloseEvent* event) {
  try {
    users_.users().CheckBrowseMode();
  } catch (const Error& error) {
    sources_.interaction().ShowError(QStringLiteral("Passwortverwaltung"), error.message());
  }
  QDialog::closeEvent(event);
}

}  // namespace karvista::gui
