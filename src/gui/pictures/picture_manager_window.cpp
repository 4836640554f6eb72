#include "gui/pictures/picture_manager_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "base/error.h"
#include "gui/editor/source_provider.h"
#include "gui/toolkit/data_source.h"
#include "gui/toolkit/db_picture_view.h"
#include "gui/toolkit/list_window_parts.h"
#include "gui/toolkit/record_navigator.h"
#include "gui/toolkit/wait_window.h"
#include "pictures/picture_operations.h"
#include "store/record_set.h"
#include "store/site_data_module.h"

namespace karvista::gui {
namespace {

constexpr int kVisibleRows = 6;
const pictures::Limits kLimits = pictures::kPagePictureLimits;

}  // namespace

// ---- the list ----

PictureListModel::PictureListModel(pictures::PictureList& list, QObject* parent)
    : QAbstractListModel(parent), list_(list) {
  Reload();
}

int PictureListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant PictureListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const auto& e = entries_[index.row()];
  switch (role) {
    case Qt::DisplayRole:
      return e.path;
    case Qt::ToolTipRole:
      return QStringLiteral(
          "Bitte wählen Sie ein Bild über 'Bild laden' rechts.\r\nDieses Feld dient nur Ihrer "
          "Information.");
    case kCurrentRole:
      return index.row() == current_;
    default:
      return {};
  }
}

void PictureListModel::Reload() {
  beginResetModel();
  try {
    entries_ = list_.Entries();
    current_ = list_.current_row();
  } catch (const Error&) {
    entries_.clear();  // the table's own commands report the fault
    current_ = -1;
  }
  endResetModel();
}

void PictureRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
  painter->save();
  const bool current = index.data(PictureListModel::kCurrentRole).toBool();
  const QRect r = option.rect.adjusted(1, 1, -1, -1);
  painter->fillRect(r, current ? option.palette.highlight() : option.palette.window());
  painter->setPen(current ? Qt::white : Qt::black);
  const QRect label(r.left() + 6, r.top() + 2, r.width() - 12, 18);
  painter->drawText(label, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Original-Bildpfad"));
  const QRect box(r.left() + 6, r.top() + 21, r.width() - 12, 20);
  painter->fillRect(box, option.palette.base());
  painter->setPen(option.palette.mid().color());
  painter->drawRect(box.adjusted(0, 0, -1, -1));
  painter->setPen(option.palette.text().color());
  painter->drawText(
      box.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter,
      option.fontMetrics.elidedText(index.data().toString(), Qt::ElideMiddle, box.width() - 8));
  painter->restore();
}

QSize PictureRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
  return {300, kRowHeight};
}

// ---- the window ----

PictureManagerWindow::PictureManagerWindow(SourceProvider& sources,
                                           pictures::PictureOperations& operations,
                                           int picture_group, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint),
      sources_(sources),
      operations_(operations),
      list_(sources.data(), picture_group) {
  setObjectName(QStringLiteral("PictureManagerWindow"));
  setWindowTitle(QStringLiteral("+Bilder"));
  setModal(true);
  setAcceptDrops(true);
  list_.PreparePage();
  source_ = sources_.Source(sources_.data().ObjectNameOf(list_.group().picture_table));
  if (!source_) throw Error(QStringLiteral("Die Bildertabelle ist nicht geöffnet."));

  auto* outer = new QVBoxLayout(this);
  auto* h = new QHBoxLayout;
  model_ = new PictureListModel(list_, this);
  list_view_ = new QListView(this);
  list_view_->setObjectName(QStringLiteral("PictureList"));
  list_view_->setModel(model_);
  list_view_->setItemDelegate(new PictureRowDelegate(list_view_));
  list_view_->setSelectionMode(QAbstractItemView::NoSelection);
  list_view_->setFixedHeight(PictureRowDelegate::kRowHeight * kVisibleRows + 4);
  list_view_->setMinimumWidth(340);
  list_view_->setUniformItemSizes(true);
  connect(list_view_, &QListView::clicked, this,
          [this](const QModelIndex& index) { source_->GotoRecNo(index.row() + 1); });
  h->addWidget(list_view_, 1, Qt::AlignTop);

  auto* right = new QVBoxLayout;
  view_ = new DBPictureView(this);
  view_->Bind(source_);
  view_->setMinimumSize(260, 200);
  view_->SetAcceptFileDrops(true);
  connect(view_, &DBPictureView::filesDropped, this, &PictureManagerWindow::LoadFiles);
  connect(view_, &DBPictureView::doubleClicked, this, [this] { Run(Command::kLoad); });
  right->addWidget(view_, 1);
  auto* grid = new QGridLayout;
  int i = 0;
  for (QPushButton* b : MakeCommandButtons<Command>(
           this,
           {
               {Command::kLoad, "Bild laden", "Ein oder mehrere Bilder von der Festplatte laden"},
               {Command::kLoadPdf, "PDF laden", "Eine Seite einer PDF-Datei als Bild laden"},
               {Command::kPaste, "Einfügen", "Ein Bild aus der Zwischenablage einfügen"},
               {Command::kDelete, "Bild löschen", "Das aktuelle Bild löschen"},
               {Command::kRotateRight, "Rechts drehen", "Das Bild um 90° nach rechts drehen"},
               {Command::kRotateLeft, "Links    drehen", "Das Bild um 90° nach links drehen"},
               {Command::kEdit, "Bearbeiten", "Das Bild im Bildeditor bearbeiten"},
               {Command::kUp, "Hoch", "Aktuellen Datensatz um eine Position nach oben verschieben"},
               {Command::kDown, "Runter",
                "Aktuellen Datensatz um eine Position nach unten verschieben"},
           },
           buttons_, [this](Command command) { Run(command); })) {
    grid->addWidget(b, i / 2, i % 2);
    ++i;
  }
  right->addLayout(grid);
  h->addLayout(right);
  outer->addLayout(h, 1);

  auto* bottom = new QHBoxLayout;
  QToolBar* bar = MakeRecordNavigator(
      this, source_, QStringLiteral("PictureNavigator"), [this] { Refresh(); }, &navigator_);
  bottom->addWidget(bar);
  bottom->addStretch();
  QPushButton* done = MakeDoneButton(this);
  buttons_.insert(Command::kDone, done);
  bottom->addWidget(done);
  outer->addLayout(bottom);

  // The image editor comes with its own work; until then its button stays grey.
  buttons_[Command::kEdit]->setEnabled(operations_.can_edit());
  buttons_[Command::kLoadPdf]->setEnabled(operations_.can_load_pdf());
  buttons_[Command::kPaste]->setEnabled(operations_.can_paste());
  connect(source_, &DataSource::recordChanged, this, [this] {
    model_->Reload();
    Refresh();
  });
  connect(source_, &DataSource::stateChanged, this, &PictureManagerWindow::Refresh);
  resize(720, 400);
  if (parent) move(parent->geometry().center() - rect().center());
  Refresh();
}

PictureManagerWindow::~PictureManagerWindow() {
  if (source_) disconnect(source_, nullptr, this, nullptr);
}

QAction* PictureManagerWindow::navigator(int index) const { return navigator_.value(index); }

void PictureManagerWindow::Refresh() {
  model_->Reload();
  const bool has = list_.count() > 0;
  buttons_[Command::kUp]->setEnabled(list_.CanMoveUp());
  buttons_[Command::kDown]->setEnabled(list_.CanMoveDown());
  for (Command c : {Command::kDelete, Command::kRotateLeft, Command::kRotateRight})
    buttons_[c]->setEnabled(has);
  if (operations_.can_edit()) buttons_[Command::kEdit]->setEnabled(has);
}

void PictureManagerWindow::Run(Command command) {
  source_->Flush();
  store::RecordSet& set = source_->set();
  switch (command) {
    case Command::kLoad: {
      const QStringList files = sources_.interaction().OpenFiles(
          QStringLiteral("Bild laden"), operations_.PictureFolder(),
          pictures::PictureOperations::PictureFilter());
      if (files.isEmpty()) return;
      operations_.RememberPictureFolder(files.first());
      if (files.size() > 1) {
        LoadFiles(files);
        return;
      }
      operations_.LadeBildAusDatei(set, files.first(), kLimits.width, kLimits.height);
      break;
    }
    case Command::kLoadPdf:
      operations_.LadePDFBild(set, kLimits.width, kLimits.height);
      break;
    case Command::kPaste:
      operations_.FuegeBildEin(set, kLimits.width, kLimits.height);
      break;
    case Command::kDelete:
      source_->Delete();
      break;
    case Command::kRotateRight:
      operations_.DreheBild(set, kLimits.width, -90, kLimits.height);
      break;
    case Command::kRotateLeft:
      operations_.DreheBild(set, kLimits.width, +90, kLimits.height);
      break;
    case Command::kEdit:
      operations_.BearbeiteBild(set, kLimits.width, kLimits.height);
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
}

void PictureManagerWindow::LoadFiles(const QStringList& files) {
  if (files.isEmpty()) return;
  source_->Flush();
  {
    WaitWindow wait(this);
    wait.show();
    operations_.LadeBilder(source_->set(), files, kLimits.width, kLimits.height, wait);
  }
  source_->NotifyChanged();
}

void PictureManagerWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedLocalFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void PictureManagerWindow::dropEvent(QDropEvent* event) {
  const QStringList files = DroppedLocalFiles(event->mimeData());
  if (files.isEmpty()) return;
  event->acceptProposedAction();
  LoadFiles(files);
}

void PictureManagerWindow::closeEvent(QCloseEvent* event) {
  source_->Flush();
  source_->Run([this] { source_->set().CheckBrowseMode(); });
  QDialog::closeEvent(event);
}

}  // namespace karvista::gui
