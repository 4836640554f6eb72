#pragma once

#include <QColor>
#include <QImage>
#include <QTextEdit>

#include "gui/toolkit/db_controls.h"

namespace karvista::gui {

// A formatted text field: the stored RTF is shown through the rich-text component and
// written back when the editor loses the focus and before every move or record command.
// Pasting inserts only the clipboard's plain text. Markers of the embed wizard are single
// protected grey items: the cursor steps over them, and a deletion takes them whole. Tab
// moves to the next field; Ctrl+Tab types a tab.
class DBRichEdit : public QTextEdit, public FieldBinding {
  Q_OBJECT
 public:
  explicit DBRichEdit(QWidget* parent = nullptr);
  void Bind(DataSource* source, const QString& field);

  // Writes a pending change into the record now.
  void FlushToRecord();
  bool pending() const { return pending_; }

  // The dealer-system lock: read-only, the given background colour and picture.
  void SetLocked(bool locked, const QColor& colour = QColor(), const QImage& background = {});
  bool locked() const { return locked_; }

  // Inserts an embed-wizard marker at the cursor.
  void InsertMarker(const QString& marker);
  // Actions the context menu offers after the editing commands (the embed wizard).
  void SetContextActions(const QList<QAction*>& actions) { context_actions_ = actions; }

 Q_SIGNALS:
  void focusChanged(bool has_focus);

 protected:
  void Read() override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  bool pending_ = false;
  bool locked_ = false;
  QList<QAction*> context_actions_;
};

}  // namespace karvista::gui
