#include "gui/editor/campaign_page.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

#include "editor/campaigns.h"
#include "gui/app/command_icons.h"
#include "store/site_catalogue.h"

namespace karvista::gui {
namespace {

const QString kName = QStringLiteral("Name");
const QString kAktiv = QStringLiteral("Aktiv");

// The row's switch: the current record as it is being edited, the others as stored.
bool RowActive(const RecordGrid& grid, const QModelIndex& index) {
  if (index.data(RecordListModel::kCurrentRole).toBool() && grid.source() &&
      grid.source()->HasRecord())
    return grid.source()->Bool(kAktiv);
  const QString stored = index.model()->index(index.row(), 1).data().toString();
  return stored == QStringLiteral("1") ||
         stored.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
}

}  // namespace

CampaignCardDelegate::CampaignCardDelegate(RecordGrid& grid, QObject* parent)
    : QStyledItemDelegate(parent), grid_(grid) {}

QSize CampaignCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  return QSize(option.rect.width(), option.fontMetrics.height() + 16);
}

QRect CampaignCardDelegate::CheckRect(const QRect& card) {
  const int side = 16;
  return QRect(card.right() - 70, card.center().y() - side / 2, side, side);
}

void CampaignCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  const QPalette& pal = option.palette;
  const QRectF r = QRectF(option.rect).adjusted(3, 2, -3, -2);
  const bool current = index.data(RecordListModel::kCurrentRole).toBool();
  const bool active = RowActive(grid_, index);
  const bool focused = current && !grid_.neutral();
  QColor text = Qt::black;
  painter->setPen(QPen(pal.color(QPalette::Mid), 1));
  painter->setBrush(pal.color(QPalette::Base));
  if (current) {
    // The neutral list keeps its frame in the window colour, as the other record lists do.
    const QColor frame = grid_.neutral() ? pal.color(QPalette::Window) : grid_.frame_colour();
    painter->setPen(QPen(frame, 2));
    if (focused) {
      painter->setBrush(frame);
      text = pal.color(QPalette::Window);
    }
  }
  painter->drawRoundedRect(r, 4, 4);

  const QRect card = option.rect;
  const QRect check = CheckRect(card);
  QRectF label = QRectF(card).adjusted(10, 0, 0, 0);
  label.setRight(check.left() - 10);
  QFont font = option.font;
  painter->setPen(text);
  painter->setFont(font);
  const QString aktion = QStringLiteral("Aktion: ");
  painter->drawText(label, Qt::AlignVCenter | Qt::AlignLeft, aktion);
  label.setLeft(label.left() + option.fontMetrics.horizontalAdvance(aktion));
  font.setBold(true);
  painter->setFont(font);
  const QString name = index.model()->index(index.row(), 0).data().toString();
  painter->drawText(label, Qt::AlignVCenter | Qt::AlignLeft,
                    QFontMetrics(font).elidedText(name, Qt::ElideRight, int(label.width())));
  // The check box "Aktiv", in the same colour as the label.
  painter->setFont(option.font);
  painter->setBrush(Qt::NoBrush);
  painter->setPen(QPen(text, 1.5));
  painter->drawRect(QRectF(check).adjusted(0.5, 0.5, -0.5, -0.5));
  if (active) {
    QPainterPath tick;
    tick.moveTo(check.left() + 3.5, check.center().y());
    tick.lineTo(check.left() + 6.5, check.bottom() - 3.5);
    tick.lineTo(check.right() - 3, check.top() + 3.5);
    painter->setPen(QPen(text, 2));
    painter->drawPath(tick);
  }
  painter->setPen(text);
  painter->drawText(
      QRect(check.right() + 6, card.top(), card.right() - check.right() - 6, card.height()),
      Qt::AlignVCenter | Qt::AlignLeft, kAktiv);
  painter->restore();
}

bool CampaignCardDelegate::editorEvent(QEvent* event, QAbstractItemModel*,
                                       const QStyleOptionViewItem& option,
                                       const QModelIndex& index) {
  if (event->type() != QEvent::MouseButtonRelease || !index.isValid()) return false;
  const auto* mouse = static_cast<QMouseEvent*>(event);
  if (!CheckRect(option.rect).adjusted(-4, -4, 40, 4).contains(mouse->position().toPoint()))
    return false;
  DataSource* source = grid_.source();
  if (!source) return false;
  if (source->RecNo() != index.row() + 1 && !source->GotoRecNo(index.row() + 1)) return true;
  CampaignPage::Toggle(grid_);
  return true;
}

CampaignPage::CampaignPage(FormBuilder& b, QWidget* parent)
    : EditorPageWidget(store::page::kActions, parent) {
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(10, 10, 10, 10);
  auto* split = new QSplitter(Qt::Horizontal, this);
  for (editor::CampaignKind kind : editor::kCampaignKinds) {
    const QString table = editor::CampaignObject(kind);
    auto* group = new QGroupBox(editor::CampaignHeading(kind), split);
    group->setObjectName(table + QStringLiteral("Group"));
    auto* gv = new QVBoxLayout(group);
    auto* grid = new RecordGrid(group);
    grid->setObjectName(kind == editor::CampaignKind::kWebPage ? QStringLiteral("RecordGridLeft")
                                                               : QStringLiteral("RecordGridRight"));
    grid->SetGreyField(kAktiv, false);
    grid->Bind(b.sources().Source(table), {kName, kAktiv});
    grid->list()->setItemDelegate(new CampaignCardDelegate(*grid, grid));
    grid->list()->setMaximumHeight(QWIDGETSIZE_MAX);
    grid->SetListExpanding(true);
    grid->SetEmptyText(QStringLiteral(
        "Noch keine Aktionen vorhanden.\nMit „Aktionen laden“ holen Sie sie vom Aktionsdienst."));
    auto* form = new QWidget;
    auto* g = new QGridLayout(form);
    g->setContentsMargins(0, 0, 0, 0);
    auto* name = new QLabel(form);
    name->setObjectName(QStringLiteral("AktionName"));
    name->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FormBuilder::AddRow(g, 0, 0, QStringLiteral("Aktion"), name);
    DBCheckBox* aktiv = b.Check(table, kAktiv, kAktiv, form);
    g->addWidget(aktiv, 1, 1);
    g->setColumnStretch(1, 1);
    DataSource* source = grid->source();
    auto read = [source, name] { name->setText(source ? source->String(kName) : QString()); };
    if (source) connect(source, &DataSource::recordChanged, name, read);
    read();
    // The switch goes into the table at once: this tab has no "Übernehmen".
    connect(aktiv, &DBCheckBox::userToggled, grid, [source] {
      if (source && source->editing()) source->Post();
    });
    grid->SetForm(form);
    gv->addWidget(grid);
    grids_ << grid;
  }
  v->addWidget(split, 1);

  auto* buttons = new QHBoxLayout;
  load_ = new QPushButton(QStringLiteral("Aktionen laden"), this);
  load_->setObjectName(QStringLiteral("AktionenLaden"));
  load_->setToolTip(QStringLiteral("Die Aktionen des Händlernetzes holen (Internetverbindung)"));
  send_ =
      new QPushButton(MakeCommandIcon(CommandIcon::kSend), QStringLiteral("Aktionen senden"), this);
  send_->setObjectName(QStringLiteral("AktionenSenden"));
  send_->setToolTip(
      QStringLiteral("Die Schalter „Aktiv“ an das Händlernetz senden (Internetverbindung)"));
  connect(load_, &QPushButton::clicked, this, &CampaignPage::loadRequested);
  connect(send_, &QPushButton::clicked, this, &CampaignPage::sendRequested);
  buttons->addWidget(load_);
  buttons->addWidget(send_);
  buttons->addStretch();
  v->addLayout(buttons);
}

void CampaignPage::Toggle(RecordGrid& grid) {
  DataSource* source = grid.source();
  if (!source || !source->HasRecord()) return;
  if (source->SetValue(kAktiv, !source->Bool(kAktiv))) source->Post();
  grid.UpdateFrame();
}

}  // namespace karvista::gui
