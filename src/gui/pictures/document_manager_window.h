#pragma once

#include <QDialog>
#include <QList>
#include <QMap>

#include "pictures/document_list.h"

class QAction;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace karvista::pictures {
class DocumentOperations;
}

namespace karvista::gui {

class DataSource;
class SourceProvider;

// "+Datei": the documents for download of the current record of a free page or of the
// protected page. Each row shows the stored path (read only) and the editable link text;
// files chosen or dropped are loaded by the document operations.
class DocumentManagerWindow : public QDialog {
  Q_OBJECT
 public:
  DocumentManagerWindow(SourceProvider& sources, pictures::DocumentOperations& operations,
                        int document_group, QWidget* parent = nullptr);
  ~DocumentManagerWindow() override;

  enum class Command { kLoad, kDelete, kUp, kDown, kDone };
  QPushButton* button(Command command) const { return buttons_.value(command); }
  QAction* navigator(int index) const;  // 0..7: first, prior, next, last, insert, delete,
                                        // post, cancel
  pictures::DocumentList& list() { return list_; }
  // The row editors: the path and the text of row `row`, nullptr beyond the list.
  QLineEdit* path_edit(int row) const;
  QLineEdit* text_edit(int row) const;
  QString button_caption() const { return list_.ButtonCaption(); }
  void LoadFiles(const QStringList& files);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Run(Command command);
  void Refresh();
  void StoreText(int row, const QString& text);

  SourceProvider& sources_;
  pictures::DocumentOperations& operations_;
  pictures::DocumentList list_;
  DataSource* source_ = nullptr;
  QWidget* rows_ = nullptr;
  QVBoxLayout* rows_layout_ = nullptr;
  QList<QLineEdit*> paths_;
  QList<QLineEdit*> texts_;
  QMap<Command, QPushButton*> buttons_;
  QList<QAction*> navigator_;
  bool refreshing_ = false;
};

}  // namespace karvista::gui
