#include "gui/toolkit/edit_context_menu.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace karvista::gui {

void ShowEditContextMenu(QWidget* editor, QContextMenuEvent* event, const QList<QAction*>& extra) {
  QMenu menu(editor);
  const bool can_paste =
      QApplication::clipboard()->mimeData() && QApplication::clipboard()->mimeData()->hasText();
  auto add = [&menu](const QString& text, const QKeySequence& keys, bool enabled, auto slot) {
    QAction* a = menu.addAction(text, slot);
    a->setShortcut(keys);
    a->setEnabled(enabled);
  };
  if (auto* line = qobject_cast<QLineEdit*>(editor)) {
    const bool rw = !line->isReadOnly();
    add(QStringLiteral("&Rückgängig"), QKeySequence::Undo, rw && line->isUndoAvailable(),
        [line] { line->undo(); });
    add(QStringLiteral("&Wiederherstellen"), QKeySequence::Redo, rw && line->isRedoAvailable(),
        [line] { line->redo(); });
    menu.addSeparator();
    add(QStringLiteral("&Ausschneiden"), QKeySequence::Cut, rw && line->hasSelectedText(),
        [line] { line->cut(); });
    add(QStringLiteral("&Kopieren"), QKeySequence::Copy, line->hasSelectedText(),
        [line] { line->copy(); });
    add(QStringLiteral("&Einfügen"), QKeySequence::Paste, rw && can_paste,
        [line] { line->paste(); });
    add(QStringLiteral("&Löschen"), QKeySequence(), rw && line->hasSelectedText(),
        [line] { line->del(); });
    menu.addSeparator();
    add(QStringLiteral("Alles &markieren"), QKeySequence::SelectAll, !line->text().isEmpty(),
        [line] { line->selectAll(); });
  } else {
    auto* text = qobject_cast<QTextEdit*>(editor);
    auto* plain = qobject_cast<QPlainTextEdit*>(editor);
    if (!text && !plain) return;
    const bool rw = text ? !text->isReadOnly() : !plain->isReadOnly();
    QTextDocument* doc = text ? text->document() : plain->document();
    const bool selected =
        text ? text->textCursor().hasSelection() : plain->textCursor().hasSelection();
    add(QStringLiteral("&Rückgängig"), QKeySequence::Undo, rw && doc->isUndoAvailable(),
        [text, plain] { text ? text->undo() : plain->undo(); });
    add(QStringLiteral("&Wiederherstellen"), QKeySequence::Redo, rw && doc->isRedoAvailable(),
        [text, plain] { text ? text->redo() : plain->redo(); });
    menu.addSeparator();
    add(QStringLiteral("&Ausschneiden"), QKeySequence::Cut, rw && selected,
        [text, plain] { text ? text->cut() : plain->cut(); });
    add(QStringLiteral("&Kopieren"), QKeySequence::Copy, selected,
        [text, plain] { text ? text->copy() : plain->copy(); });
    add(QStringLiteral("&Einfügen"), QKeySequence::Paste, rw && can_paste,
        [text, plain] { text ? text->paste() : plain->paste(); });
    menu.addSeparator();
    add(QStringLiteral("Alles &markieren"), QKeySequence::SelectAll, !doc->isEmpty(),
        [text, plain] { text ? text->selectAll() : plain->selectAll(); });
  }
  if (!extra.isEmpty()) {
    menu.addSeparator();
    for (QAction* a : extra) menu.addAction(a);
  }
  menu.exec(event->globalPos());
}

}  // namespace karvista::gui
