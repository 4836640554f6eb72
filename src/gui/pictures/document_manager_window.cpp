#include "gui/pictures/document_manager_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "base/error.h"
#include "gui/editor/source_provider.h"
#include "gui/toolkit/data_source.h"
#include "gui/toolkit/list_window_parts.h"
#include "gui/toolkit/record_navigator.h"
#include "pictures/document_operations.h"
#include "store/record_set.h"
#include "store/site_catalogue.h"
#include "store/site_data_module.h"
#include "store/site_fields.h"

namespace karvista::gui {
namespace {}  // namespace

DocumentManagerWindow::DocumentManagerWindow(SourceProvider& sources,
                                             pictures::DocumentOperations& operations,
                                             int document_group, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint),
      sources_(sources),
      operations_(operations),
      list_(sources.data(), document_group) {
  setObjectName(QStringLiteral("DocumentManagerWindow"));
  setWindowTitle(QStringLiteral("+Datei"));
  setModal(true);
  setAcceptDrops(true);
  list_.PreparePage();
  source_ = sources_.Source(sources_.data().ObjectNameOf(list_.page_info().document_table));
  if (!source_) throw Error(QStringLiteral("Die Dateitabelle ist nicht geöffnet."));

  auto* outer = new QVBoxLayout(this);
  auto* h = new QHBoxLayout;
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("DocumentList"));
  scroll->setWidgetResizable(true);
  scroll->setMinimumWidth(460);
  rows_ = new QWidget(scroll);
  rows_layout_ = new QVBoxLayout(rows_);
  rows_layout_->setContentsMargins(4, 4, 4, 4);
  rows_layout_->addStretch();
  scroll->setWidget(rows_);
  h->addWidget(scroll, 1);

  auto* right = new QVBoxLayout;
  for (QPushButton* b : MakeCommandButtons<Command>(
           this,
           {
               {Command::kLoad, "Datei     laden",
                "Eine Datei zum Herunterladen von der Festplatte laden"},
               {Command::kDelete, "Datei löschen", "Die aktuelle Datei löschen"},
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
  QToolBar* bar = MakeRecordNavigator(
      this, source_, QStringLiteral("DocumentNavigator"), [this] { Refresh(); }, &navigator_);
  bottom->addWidget(bar);
  bottom->addStretch();
  QPushButton* done = MakeDoneButton(this);
  buttons_.insert(Command::kDone, done);
  bottom->addWidget(done);
  outer->addLayout(bottom);

  connect(source_, &DataSource::recordChanged, this, &DocumentManagerWindow::Refresh);
  connect(source_, &DataSource::stateChanged, this, &DocumentManagerWindow::Refresh);
  resize(700, 380);
  if (parent) move(parent->geometry().center() - rect().center());
  Refresh();
}

DocumentManagerWindow::~DocumentManagerWindow() {
  if (source_) disconnect(source_, nullptr, this, nullptr);
}

QAction* DocumentManagerWindow::navigator(int index) const { return navigator_.value(index); }
QLineEdit* DocumentManagerWindow::path_edit(int row) const { return paths_.value(row); }
QLineEdit* DocumentManagerWindow::text_edit(int row) const { return texts_.value(row); }

void DocumentManagerWindow::Refresh() {
  if (refreshing_) return;
  refreshing_ = true;
  std::vector<pictures::DocumentList::Entry> entries;
  try {
    entries = list_.Entries();
  } catch (const Error&) {
    // The table's own commands report the fault.
  }
  while (rows_layout_->count() > 1) {
    QLayoutItem* item = rows_layout_->takeAt(0);
    if (item->widget()) item->widget()->deleteLater();
    delete item;
  }
  paths_.clear();
  texts_.clear();
  const int current = list_.current_row();
  for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
    auto* row = new QFrame(rows_);
    row->setFrameShape(QFrame::StyledPanel);
    row->setAutoFillBackground(true);
    if (i == current) {
      QPalette p = row->palette();
      p.setColor(QPalette::Window, p.color(QPalette::Highlight));
      p.setColor(QPalette::WindowText, Qt::white);
      row->setPalette(p);
    }
    auto* grid = new QGridLayout(row);
    grid->setContentsMargins(6, 3, 6, 3);
    grid->addWidget(new QLabel(QStringLiteral("Datei"), row), 0, 0);
    auto* path = new QLineEdit(entries[i].path, row);
    path->setReadOnly(true);
    path->setToolTip(
        QStringLiteral("Bitte wählen Sie eine Datei über 'Datei laden' rechts.\r\nDieses Feld "
                       "dient nur Ihrer Information."));
    grid->addWidget(path, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Text"), row), 1, 0);
    auto* text = new QLineEdit(entries[i].text, row);
    text->setToolTip(QStringLiteral("Text zum Download"));
    text->setMaxLength(255);
    grid->addWidget(text, 1, 1);
    connect(text, &QLineEdit::editingFinished, this,
            [this, i, text] { StoreText(i, text->text()); });
    // Selecting in a row's path makes its document the current one.
    connect(path, &QLineEdit::selectionChanged, this, [this, i] {
      if (list_.current_row() != i) source_->GotoRecNo(i + 1);
    });
    rows_layout_->insertWidget(i, row);
    paths_ << path;
    texts_ << text;
  }
  const bool has = list_.count() > 0;
  buttons_[Command::kUp]->setEnabled(list_.CanMoveUp());
  buttons_[Command::kDown]->setEnabled(list_.CanMoveDown());
  buttons_[Command::kDelete]->setEnabled(has);
  refreshing_ = false;
}

void DocumentManagerWindow::StoreText(int row, const QString& text) {
  if (refreshing_ || row >= static_cast<int>(list_.count())) return;
  store::RecordSet& set = source_->set();
  // The text is stored in its own row; the current document stays current, so that a click
  // on "Hoch" that ends the typing moves the document the dealer chose.
  source_->Run([&] {
    set.CheckBrowseMode();
    const int back = set.RecNo();
    set.SetRecNo(row + 1);
    if (set.AsString(store::fields::kText) != text) {
      set.Edit();
      set.SetValue(store::fields::kText, text);
      if (!set.Post()) set.Cancel();
    }
    if (back > 0) set.SetRecNo(back);
  });
  // The editor that was left may be gone by then; the list is rebuilt after this call.
  QTimer::singleShot(0, this, [this] { source_->NotifyChanged(); });
}

void DocumentManagerWindow::Run(Command command) {
  source_->Flush();
  store::RecordSet& set = source_->set();
  switch (command) {
    case Command::kLoad:
      operations_.LadeDatei(set);
      break;
    case Command::kDelete:
      source_->Delete();
      break;
    case Command::kUp:
    case Command::kDown:
      source_->Run([this, command] {
        if (command == Command::kUp)
          list_.MoveUp();
        else
          list_.MoveDown();
      });
      break;
    case Command::kDone:
      accept();
      return;
  }
  source_->NotifyChanged();
  Refresh();
}

void DocumentManagerWindow::LoadFiles(const QStringList& files) {
  if (files.isEmpty()) return;
  source_->Flush();
  operations_.LadeDateien(source_->set(), files);
  source_->NotifyChanged();
  Refresh();
}

void DocumentManagerWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedLocalFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void DocumentManagerWindow::dropEvent(QDropEvent* event) {
  const QStringList files = DroppedLocalFiles(event->mimeData());
  if (files.isEmpty()) return;
  event->acceptProposedAction();
  LoadFiles(files);
}

void DocumentManagerWindow::closeEvent(QCloseEvent* event) {
  for (int i = 0; i < texts_.size(); ++i)
    if (texts_[i]->isModified()) StoreText(i, texts_[i]->text());
  source_->Flush();
  source_->Run([this] { source_->set().CheckBrowseMode(); });
  QDialog::closeEvent(event);
}

}  // namespace karvista::gui
