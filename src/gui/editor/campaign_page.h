#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

#include "gui/editor/page_widgets.h"

class QPushButton;

namespace karvista::gui {

// Draws a campaign of the lists: "Aktion" with its name and the check box "Aktiv". The current
// campaign is framed red while it is switched on and grey while it is off; on the list that
// has the focus it is filled with that colour and its label and box are drawn in the window
// background colour. Clicking the box switches the campaign.
class CampaignCardDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  CampaignCardDelegate(RecordGrid& grid, QObject* parent = nullptr);
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
  // Where the check box of a card lies (tests click there).
  static QRect CheckRect(const QRect& card);

 private:
  RecordGrid& grid_;
};

// "QMX-Web Aktionen": the campaigns of the partner network, web pages ("Webseiten", ac.adt) on
// the left and info boxes ("Infoboxen", ar.adt) on the right, and the two commands that load
// them from the network and send the switches back. The dealer only switches campaigns on and
// off; a switch is posted at once.
class CampaignPage : public EditorPageWidget {
  Q_OBJECT
 public:
  CampaignPage(FormBuilder& builder, QWidget* parent = nullptr);
  QPushButton* load_button() const { return load_; }
  QPushButton* send_button() const { return send_; }
  // Flips `Aktiv` of the grid's current campaign and posts it.
  static void Toggle(RecordGrid& grid);

 Q_SIGNALS:
  void loadRequested();
  void sendRequested();

 private:
  QPushButton* load_ = nullptr;
  QPushButton* send_ = nullptr;
};

}  // namespace karvista::gui
