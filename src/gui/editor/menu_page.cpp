#include "gui/editor/menu_page.h"

#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "gui/app/command_icons.h"

namespace karvista::gui {

using editor::MenuColumn;

MenuGridModel::MenuGridModel(editor::MenuEditor& editor, QObject* parent)
    : QAbstractTableModel(parent), editor_(editor) {}

void MenuGridModel::Reset() {
  beginResetModel();
  endResetModel();
}

void MenuGridModel::RowChanged(int row) {
  if (row < 0 || row >= rowCount()) return;
  Q_EMIT dataChanged(index(row, 0), index(row, editor::kMenuColumnCount - 1));
}

int MenuGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : editor_.row_count();
}

int MenuGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : editor::kMenuColumnCount;
}

QVariant MenuGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= editor_.row_count()) return {};
  const int r = index.row();
  const int c = index.column();
  const editor::MenuRow& row = editor_.row(r);
  const bool check = editor_.HasCheckBox(r, c);
  if (role == Qt::CheckStateRole) {
    if (!check) return {};
    bool on = false;
    switch (c) {
      case editor::kColTick:
        on = row.aktiv;
        break;
      case editor::kColTop:
        on = row.angebote;
        break;
      case editor::kColAuto:
        on = row.autos;
        break;
      case editor::kColFrame:
        on = row.lframe;
        break;
      case editor::kColTempHaupt:
        on = row.temphaupt;
        break;
      default:
        break;
    }
    return on ? Qt::Checked : Qt::Unchecked;
  }
  if (role == Qt::DisplayRole || role == Qt::EditRole) {
    switch (c) {
      case editor::kColSeite:
        return row.org;
      case editor::kColName:
        return row.neu;
      case editor::kColAssistent:
        return editor_.HasAssistantButton(r) ? row.lurl : QVariant();
      case editor::kColLtyp:
        return row.ltyp;
      case editor::kColLkdnr:
        return row.lkdnr;
      case editor::kColTyp:
        return row.typ;
      case editor::kColNr:
        return row.nr;
      default:
        return {};
    }
  }
  if (role == Qt::DecorationRole && c == editor::kColAssistent && editor_.HasAssistantButton(r))
    return MakeCommandIcon(CommandIcon::kOptions);
  if (role == Qt::ToolTipRole) {
    const QString hint = editor_.CellHint(r, c);
    if (!hint.isEmpty()) return hint;
    if (c == editor::kColAssistent && editor_.HasAssistantButton(r))
      return QStringLiteral("Autobörsenassistent öffnen");
    return {};
  }
  const editor::MenuCellStyle style = editor_.CellStyle(r, c);
  if (role == Qt::BackgroundRole && style.background) return *style.background;
  if (role == Qt::ForegroundRole && style.foreground) return *style.foreground;
  if (role == Qt::FontRole && style.bold) {
    QFont f;
    f.setBold(true);
    return f;
  }
  return {};
}

bool MenuGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid()) return false;
  const int r = index.row();
  const int c = index.column();
  bool ok = false;
  if (role == Qt::CheckStateRole && editor_.HasCheckBox(r, c)) {
    ok = editor_.SetCheck(r, c, value.toInt() == Qt::Checked);
  } else if (role == Qt::EditRole && c == editor::kColName) {
    editor_.Rename(r, value.toString());
    ok = true;
  }
  RowChanged(r);  // a refused tick is drawn set again
  return ok;
}

Qt::ItemFlags MenuGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  const int r = index.row();
  const int c = index.column();
  if (editor_.CanEdit(r, c)) {
    if (editor_.HasCheckBox(r, c))
      f |= Qt::ItemIsUserCheckable;
    else
      f |= Qt::ItemIsEditable;
  }
  return f;
}

QVariant MenuGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
    return editor::MenuColumnTitle(section);
  return {};
}

// ---- the page ----

MenuPage::MenuPage(editor::MenuEditor& editor, FormBuilder& b, QWidget* parent)
    : EditorPageWidget(-3, parent), editor_(editor) {
  auto* v = new QHBoxLayout(this);
  v->setContentsMargins(10, 10, 10, 10);
  auto* split = new QSplitter(Qt::Horizontal, this);
  v->addWidget(split);

  auto* menu_box = new QGroupBox(QStringLiteral("Menü der Internetseite"), split);
  auto* mv = new QVBoxLayout(menu_box);
  auto* hint = new QLabel(
      QStringLiteral("Haken: Seite wird veröffentlicht. Den Namen ändern Sie per Doppelklick; "
                     "er erscheint im Menü und als Reiter."),
      menu_box);
  hint->setWordWrap(true);
  hint->setEnabled(false);
  mv->addWidget(hint);
  model_ = new MenuGridModel(editor_, this);
  view_ = new QTableView(menu_box);
  view_->setObjectName(QStringLiteral("MenuGrid"));
  view_->setModel(model_);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
  view_->verticalHeader()->hide();
  view_->verticalHeader()->setDefaultSectionSize(22);
  view_->horizontalHeader()->setHighlightSections(false);
  mv->addWidget(view_, 1);

  auto* buttons = new QHBoxLayout;
  main_ = new QPushButton(QStringLiteral("Zum Hauptmenupunkt machen"), menu_box);
  sub_ = new QPushButton(QStringLiteral("Zum Untermenupunkt machen"), menu_box);
  main_->setObjectName(QStringLiteral("MakeMain"));
  sub_->setObjectName(QStringLiteral("MakeSub"));
  buttons->addWidget(main_);
  buttons->addWidget(sub_);
  buttons->addStretch();
  mv->addLayout(buttons);

  auto* key_box = new QGroupBox(QStringLiteral("Suchmaschinen"), split);
  auto* kv = new QVBoxLayout(key_box);
  auto* keys = new RecordGrid(key_box);
  keys->setObjectName(QStringLiteral("KeywordGrid"));
  keys->Bind(b.sources().Source(QStringLiteral("TableKey")), {QStringLiteral("Text")});
  keys->SetListExpanding(true);
  keys->SetEmptyText(QStringLiteral("Noch keine Keywörter."));
  auto* form = new QWidget;
  auto* fl = new QVBoxLayout(form);
  fl->setContentsMargins(0, 0, 0, 0);
  fl->addWidget(new QLabel(QStringLiteral("Keywörter für Suchmaschinen")));
  fl->addWidget(b.Line(QStringLiteral("TableKey"), "Text", form));
  keys->SetForm(form);
  kv->addWidget(keys, 1);
  auto* key_buttons = new QHBoxLayout;
  auto* add = new QToolButton(key_box);
  add->setText(QStringLiteral("Keywort hinzufügen"));
  add->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  add->setIcon(MakeCommandIcon(CommandIcon::kInsert));
  auto* remove = new QToolButton(key_box);
  remove->setText(QStringLiteral("Entfernen"));
  remove->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  remove->setIcon(MakeCommandIcon(CommandIcon::kDelete));
  key_buttons->addWidget(add);
  key_buttons->addWidget(remove);
  key_buttons->addStretch();
  kv->addLayout(key_buttons);
  DataSource* key_source = b.sources().Source(QStringLiteral("TableKey"));
  connect(add, &QToolButton::clicked, this, [key_source] {
    if (key_source) key_source->Insert();
  });
  connect(remove, &QToolButton::clicked, this, [key_source] {
    if (key_source) key_source->Delete();
  });
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 1);

  connect(view_, &QTableView::clicked, this, [this](const QModelIndex& index) {
    if (index.column() == editor::kColAssistent && editor_.HasAssistantButton(index.row()) &&
        opener_) {
      SelectRow(index.row());
      opener_(index.row());
      model_->RowChanged(index.row());
    }
  });
  connect(main_, &QPushButton::clicked, this, [this] {
    const int r = current_row();
    editor_.MakeMain(r);
    model_->RowChanged(r);
    UpdateButtons();
  });
  connect(sub_, &QPushButton::clicked, this, [this] {
    const int r = current_row();
    editor_.MakeSub(r);
    model_->RowChanged(r);
    UpdateButtons();
  });
  connect(model_, &QAbstractItemModel::dataChanged, this, [this] { UpdateButtons(); });
  Reload();
}

void MenuPage::Reload() {
  const int keep = current_row();
  model_->Reset();
  connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          &MenuPage::UpdateButtons, Qt::UniqueConnection);
  const bool classic = editor_.classic();
  for (int c = 0; c < editor::kMenuColumnCount; ++c) {
    const bool hidden = editor::MenuColumnHidden(c, classic);
    view_->setColumnHidden(c, hidden);
    const int w = editor::MenuColumnWidth(c, classic);
    if (w > 0) view_->setColumnWidth(c, w);
  }
  view_->horizontalHeader()->setSectionResizeMode(editor::kColName, QHeaderView::Stretch);
  main_->setVisible(editor_.modern());
  sub_->setVisible(editor_.modern());
  SelectRow(keep >= 0 ? keep : 0);
}

int MenuPage::current_row() const {
  const QModelIndex i = view_->currentIndex();
  return i.isValid() ? i.row() : -1;
}

void MenuPage::SelectRow(int row) {
  if (row < 0 || row >= model_->rowCount()) {
    UpdateButtons();
    return;
  }
  view_->setCurrentIndex(model_->index(row, editor::kColName));
  view_->selectRow(row);
  UpdateButtons();
}

bool MenuPage::CanMoveUp() const { return editor_.CanMoveUp(current_row()); }
bool MenuPage::CanMoveDown() const { return editor_.CanMoveDown(current_row()); }

void MenuPage::MoveUp() {
  const int r = current_row();
  if (!editor_.CanMoveUp(r)) return;
  const int to = editor_.MoveUp(r);
  model_->RowChanged(r);
  model_->RowChanged(to);
  SelectRow(to);
}

void MenuPage::MoveDown() {
  const int r = current_row();
  if (!editor_.CanMoveDown(r)) return;
  const int to = editor_.MoveDown(r);
  model_->RowChanged(r);
  model_->RowChanged(to);
  SelectRow(to);
}

void MenuPage::UpdateButtons() {
  const int r = current_row();
  main_->setEnabled(editor_.CanMakeMain(r));
  sub_->setEnabled(editor_.CanMakeSub(r));
  // The selected row is drawn red when ticked and grey when not.
  if (r >= 0) {
    QPalette p = view_->palette();
    p.setColor(QPalette::Highlight, editor_.SelectionColour(r));
    p.setColor(QPalette::HighlightedText, Qt::white);
    view_->setPalette(p);
  }
  Q_EMIT selectionMoved();
}

}  // namespace karvista::gui
