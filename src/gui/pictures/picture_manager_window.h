#pragma once

#include <QAbstractListModel>
#include <QDialog>
#include <QMap>
#include <QStyledItemDelegate>
#include <memory>
#include <vector>

#include "pictures/picture_list.h"

class QAction;
class QLabel;
class QListView;
class QPushButton;

namespace karvista::pictures {
class PictureOperations;
}

namespace karvista::gui {

class DataSource;
class DBPictureView;
class SourceProvider;

// The pictures of the current page record, one row each, for the "+Bilder" window.
class PictureListModel : public QAbstractListModel {
  Q_OBJECT
 public:
  enum Role { kCurrentRole = Qt::UserRole + 1 };
  explicit PictureListModel(pictures::PictureList& list, QObject* parent = nullptr);
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  void Reload();

 private:
  pictures::PictureList& list_;
  std::vector<pictures::PictureList::Entry> entries_;
  int current_ = -1;
};

// A row: the label "Original-Bildpfad" above the recorded path in a read-only box; the
// current row highlighted with its label in white.
class PictureRowDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  static constexpr int kRowHeight = 46;
};

// "+Bilder": the further pictures of one page record of a picture group. It wires the list,
// the picture, the commands and the navigator to the picture operations and the picture
// list; several files chosen or dropped at once load in one go.
class PictureManagerWindow : public QDialog {
  Q_OBJECT
 public:
  PictureManagerWindow(SourceProvider& sources, pictures::PictureOperations& operations,
                       int picture_group, QWidget* parent = nullptr);
  ~PictureManagerWindow() override;

  enum class Command {
    kLoad,
    kLoadPdf,
    kPaste,
    kDelete,
    kRotateRight,
    kRotateLeft,
    kEdit,
    kUp,
    kDown,
    kDone
  };
  QPushButton* button(Command command) const { return buttons_.value(command); }
  QAction* navigator(
      int index) const;  // 0..7: first, prior, next, last, insert, delete, post, cancel
  QListView* list_view() const { return list_view_; }
  DBPictureView* view() const { return view_; }
  pictures::PictureList& list() { return list_; }
  // "+Bilder (n)", for the page's button.
  QString button_caption() const { return list_.ButtonCaption(); }
  // The files of a drop or of a choice of several: appended as new pictures.
  void LoadFiles(const QStringList& files);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Run(Command command);
  void Refresh();

  SourceProvider& sources_;
  pictures::PictureOperations& operations_;
  pictures::PictureList list_;
  DataSource* source_ = nullptr;
  PictureListModel* model_ = nullptr;
  QListView* list_view_ = nullptr;
  DBPictureView* view_ = nullptr;
  QMap<Command, QPushButton*> buttons_;
  QList<QAction*> navigator_;
};

}  // namespace karvista::gui
