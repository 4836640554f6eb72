#include "gui/toolkit/record_grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStackedLayout>
#include <QTreeView>
#include <QVBoxLayout>

#include "store/site_fields.h"

namespace karvista::gui {
namespace {

const QColor kSelection(255, 0, 0);
const QColor kParked(128, 128, 128);

}  // namespace

// ---- delegate ----

QSize RecordGridDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  return QSize(option.rect.width(), option.fontMetrics.height() + 14);
}

void RecordGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  const QRectF r = QRectF(option.rect).adjusted(3, 2, -3, -2);
  const bool current = index.data(RecordListModel::kCurrentRole).toBool();
  const bool parked = index.data(RecordListModel::kParkedRole).toBool();
  const QPalette& pal = option.palette;
  QColor fill = pal.color(QPalette::Base);
  if (option.state & QStyle::State_MouseOver) fill = pal.color(QPalette::AlternateBase);
  painter->setPen(QPen(pal.color(QPalette::Mid), 1));
  if (current) {
    const QColor frame = neutral_ ? pal.color(QPalette::Window) : parked ? kParked : kSelection;
    // With the keyboard in the list the current card stands out more.
    const bool focused = option.state & QStyle::State_HasFocus;
    painter->setPen(QPen(frame, focused ? 3 : 2));
    if (focused) fill = pal.color(QPalette::AlternateBase);
  }
  painter->setBrush(fill);
  painter->drawRoundedRect(r, 4, 4);

  // Number, then the record's title fields.
  const auto* model = index.model();
  QStringList parts;
  for (int c = 0; c < model->columnCount(); ++c) {
    const QString t = model->index(index.row(), c).data().toString();
    if (!t.isEmpty()) parts << t;
  }
  QString text = parts.join(QStringLiteral(" – "));
  if (text.isEmpty()) text = QStringLiteral("(ohne Titel)");
  QRectF tr = r.adjusted(10, 0, -10, 0);
  QFont font = option.font;
  painter->setFont(font);
  painter->setPen(pal.color(QPalette::PlaceholderText));
  const QString number = QStringLiteral("%1.").arg(index.row() + 1);
  painter->drawText(tr, Qt::AlignVCenter | Qt::AlignLeft, number);
  tr.setLeft(tr.left() + option.fontMetrics.horizontalAdvance(QStringLiteral("000.")));
  if (parked) {
    const QString badge = QStringLiteral("geparkt");
    const int bw = option.fontMetrics.horizontalAdvance(badge) + 12;
    QRectF br(tr.right() - bw, tr.center().y() - option.fontMetrics.height() / 2.0 - 1, bw,
              option.fontMetrics.height() + 2);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(230, 230, 230));
    painter->drawRoundedRect(br, 6, 6);
    painter->setPen(kParked);
    painter->drawText(br, Qt::AlignCenter, badge);
    tr.setRight(br.left() - 6);
  }
  font.setBold(current);
  painter->setFont(font);
  painter->setPen(parked ? kParked : pal.color(QPalette::Text));
  painter->drawText(tr, Qt::AlignVCenter | Qt::AlignLeft,
                    option.fontMetrics.elidedText(text, Qt::ElideRight, int(tr.width())));
  painter->restore();
}

// ---- frame ----

RecordFrame::RecordFrame(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("RecordFrame"));
  setContentsMargins(8, 8, 8, 8);
}

void RecordFrame::SetColour(const QColor& colour) {
  if (colour_ == colour) return;
  colour_ = colour;
  update();
}

void RecordFrame::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(colour_.isValid() ? colour_ : palette().color(QPalette::Window), 2));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 5, 5);
}

// ---- grid ----

RecordGrid::RecordGrid(QWidget* parent) : QWidget(parent), grey_field_(store::fields::kGeparkt) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(6);
  model_ = new RecordListModel(this);
  delegate_ = new RecordGridDelegate(this);
  list_ = new QListView(this);
  list_->setObjectName(QStringLiteral("RecordList"));
  list_->setModel(model_);
  list_->setItemDelegate(delegate_);
  list_->setMouseTracking(true);
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setFrameShape(QFrame::NoFrame);
  list_->setMaximumHeight(150);
  list_->setMinimumHeight(60);
  list_->viewport()->setAutoFillBackground(false);
  layout->addWidget(list_);

  frame_ = new RecordFrame(this);
  stack_ = new QStackedLayout(frame_);
  empty_ = new QLabel(
      QStringLiteral("Noch kein Eintrag vorhanden.\nMit „Einfügen“ legen Sie einen neuen an."),
      frame_);
  empty_->setAlignment(Qt::AlignCenter);
  empty_->setEnabled(false);
  stack_->addWidget(empty_);
  layout->addWidget(frame_, 1);

  // The list is reached with Tab; the arrow keys, Pos1 and Ende move the current record as a
  // click does.
  list_->setFocusPolicy(Qt::StrongFocus);
  connect(list_, &QListView::clicked, this, [this](const QModelIndex& index) {
    if (source_) source_->GotoRecNo(index.row() + 1);
  });
  connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& index) {
            if (syncing_ || !index.isValid() || !source_) return;
            if (index.row() == model_->current_row()) return;
            source_->GotoRecNo(index.row() + 1);
            Sync();
          });
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now && (now == this || isAncestorOf(now))) Q_EMIT entered();
  });
}

void RecordGrid::Bind(DataSource* source, const QStringList& title_fields) {
  if (source_) disconnect(source_, nullptr, this, nullptr);
  source_ = source;
  QStringList titles;
  for (const QString& f : title_fields) titles << f;
  model_->Bind(source, title_fields, titles);
  if (source_) source_->SetTitleFields(title_fields);
  if (source_) {
    connect(source_, &DataSource::recordChanged, this, &RecordGrid::Sync);
    connect(source_, &DataSource::stateChanged, this, &RecordGrid::Sync);
    connect(source_, &DataSource::fieldEdited, this, [this](const QString& f, QObject*) {
      if (f.compare(grey_field_, Qt::CaseInsensitive) == 0) UpdateFrame();
    });
  }
  Sync();
}

void RecordGrid::SetForm(QWidget* form) {
  if (form_) {
    stack_->removeWidget(form_);
    form_->deleteLater();
  }
  form_ = form;
  if (form_) {
    form_->setParent(frame_);
    stack_->addWidget(form_);
  }
  Sync();
}

void RecordGrid::SetEmptyText(const QString& text) { empty_->setText(text); }

void RecordGrid::SetListExpanding(bool expanding) {
  auto* box = static_cast<QVBoxLayout*>(layout());
  list_->setMaximumHeight(expanding ? QWIDGETSIZE_MAX : 150);
  box->setStretchFactor(list_, expanding ? 1 : 0);
  box->setStretchFactor(frame_, expanding ? 0 : 1);
  frame_->setSizePolicy(QSizePolicy::Preferred,
                        expanding ? QSizePolicy::Maximum : QSizePolicy::Preferred);
}

void RecordGrid::SetNeutral(bool neutral) {
  neutral_ = neutral;
  delegate_->SetNeutral(neutral);
  list_->viewport()->update();
  UpdateFrame();
}

void RecordGrid::SetGreyField(const QString& field, bool grey_when_ticked) {
  grey_field_ = field;
  grey_when_ticked_ = grey_when_ticked;
  UpdateFrame();
}

bool RecordGrid::current_grey() const {
  if (!source_ || !source_->HasRecord() || !source_->HasField(grey_field_)) return false;
  return source_->Bool(grey_field_) == grey_when_ticked_;
}

QColor RecordGrid::frame_colour() const {
  if (neutral_ || !source_ || !source_->HasRecord()) return palette().color(QPalette::Window);
  return current_grey() ? kParked : kSelection;
}

void RecordGrid::UpdateFrame() {
  frame_->SetColour(frame_colour());
  list_->viewport()->update();
}

void RecordGrid::Sync() {
  const bool has = source_ && source_->HasRecord();
  if (form_) stack_->setCurrentWidget(has ? form_ : empty_);
  const int row = model_->current_row();
  syncing_ = true;
  if (row >= 0) {
    list_->selectionModel()->setCurrentIndex(model_->index(row, 0), QItemSelectionModel::NoUpdate);
    list_->scrollTo(model_->index(row, 0));
  }
  syncing_ = false;
  UpdateFrame();
}

// ---- quick list ----

QuickList::QuickList(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  model_ = new RecordListModel(this);
  view_ = new QTreeView(this);
  view_->setObjectName(QStringLiteral("QuickList"));
  view_->setModel(model_);
  view_->setRootIsDecorated(false);
  view_->setUniformRowHeights(true);
  view_->setAlternatingRowColors(true);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->header()->setStretchLastSection(true);
  layout->addWidget(view_);
  connect(view_, &QTreeView::clicked, this, [this](const QModelIndex& index) {
    if (DataSource* s = model_->source()) s->GotoRecNo(index.row() + 1);
  });
  // A move of the highlight by the keyboard makes the record current, as a click does.
  connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& index) {
            DataSource* s = model_->source();
            if (syncing_ || !index.isValid() || !s || index.row() == model_->current_row()) return;
            s->GotoRecNo(index.row() + 1);
            SelectCurrent();
          });
  connect(model_, &QAbstractItemModel::modelReset, this, &QuickList::SelectCurrent);
  connect(model_, &QAbstractItemModel::dataChanged, this, &QuickList::SelectCurrent);
}

void QuickList::Bind(DataSource* source, const QStringList& fields, const QStringList& titles) {
  model_->Bind(source, fields, titles);
  view_->setEnabled(source != nullptr);
  view_->setPalette(QPalette());
  SelectCurrent();
}

void QuickList::ShowCaptionOnly(const QString& caption) {
  model_->Bind(nullptr, {}, {caption});
  view_->setEnabled(false);
  QPalette p = view_->palette();
  p.setColor(QPalette::Base, QColor(212, 212, 212));
  p.setColor(QPalette::AlternateBase, QColor(212, 212, 212));
  view_->setPalette(p);
}

QStringList QuickList::titles() const {
  QStringList out;
  for (int c = 0; c < model_->columnCount(); ++c)
    out << model_->headerData(c, Qt::Horizontal).toString();
  return out;
}

void QuickList::SelectCurrent() {
  const int row = model_->current_row();
  syncing_ = true;
  if (row < 0)
    view_->clearSelection();
  else
    view_->setCurrentIndex(model_->index(row, 0));
  syncing_ = false;
}

}  // namespace karvista::gui
