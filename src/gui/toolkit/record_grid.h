#pragma once

#include <QColor>
#include <QFrame>
#include <QListView>
#include <QPointer>
#include <QStyledItemDelegate>

#include "gui/toolkit/data_source.h"
#include "gui/toolkit/record_list_model.h"

class QLabel;
class QStackedLayout;
class QTreeView;

namespace karvista::gui {

// Draws the records of a grid: one card per record, the current one framed in the
// selection colour, red, or grey while the record is parked.
class RecordGridDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void SetNeutral(bool neutral) { neutral_ = neutral; }
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  bool neutral_ = false;
};

// The frame around the edit controls of the current record, in the same colour.
class RecordFrame : public QFrame {
  Q_OBJECT
 public:
  explicit RecordFrame(QWidget* parent = nullptr);
  void SetColour(const QColor& colour);
  QColor colour() const { return colour_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor colour_;
};

// The record grid of a list table: the records as cards, and below them the edit
// controls of the current record inside its frame. Clicking a card makes it current.
class RecordGrid : public QWidget {
  Q_OBJECT
 public:
  explicit RecordGrid(QWidget* parent = nullptr);

  // `title_fields`: what a card shows of its record.
  void Bind(DataSource* source, const QStringList& title_fields);
  DataSource* source() const { return source_; }
  // The edit controls of the current record; the grid takes ownership.
  void SetForm(QWidget* form);
  QWidget* form() const { return form_; }
  // The other record list of a two-list tab is painted in the neutral window colour.
  void SetNeutral(bool neutral);
  bool neutral() const { return neutral_; }
  // Recolours the frame at once (after the parked box was clicked).
  void UpdateFrame();
  // The check field whose state greys the frame: `Geparkt` when ticked (the default); the
  // campaign lists grey a campaign whose `Aktiv` is not ticked.
  void SetGreyField(const QString& field, bool grey_when_ticked);
  // Whether the current record's frame is grey now.
  bool current_grey() const;

  // Red (255, 0, 0), grey (128, 128, 128) for a parked record, the window colour when
  // neutral or empty.
  QColor frame_colour() const;
  QListView* list() const { return list_; }
  RecordListModel* model() const { return model_; }
  void SetEmptyText(const QString& text);
  // A short form (one line): the record list takes the room instead of the form.
  void SetListExpanding(bool expanding);

 Q_SIGNALS:
  // The focus entered the grid (two-list tabs re-bind the command bar to it).
  void entered();

 private:
  void Sync();

  QPointer<DataSource> source_;
  RecordListModel* model_ = nullptr;
  RecordGridDelegate* delegate_ = nullptr;
  QListView* list_ = nullptr;
  RecordFrame* frame_ = nullptr;
  QStackedLayout* stack_ = nullptr;
  QLabel* empty_ = nullptr;
  QWidget* form_ = nullptr;
  bool neutral_ = false;
  QString grey_field_;
  bool grey_when_ticked_ = true;
  bool syncing_ = false;  // the list follows the record, it does not move it
};

// The quick list of the picture panel: a read-only list of the main table's records by one
// or two fields; clicking a row makes it current. On tabs without records it is empty,
// disabled and grey with the tab's caption as its single column title.
class QuickList : public QWidget {
  Q_OBJECT
 public:
  explicit QuickList(QWidget* parent = nullptr);
  void Bind(DataSource* source, const QStringList& fields, const QStringList& titles);
  void ShowCaptionOnly(const QString& caption);
  DataSource* source() const { return model_->source(); }
  RecordListModel* model() const { return model_; }
  QTreeView* view() const { return view_; }
  QStringList titles() const;

 private:
  void SelectCurrent();

  RecordListModel* model_ = nullptr;
  QTreeView* view_ = nullptr;
  bool syncing_ = false;
};

}  // namespace karvista::gui
