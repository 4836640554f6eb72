#include "gui/toolkit/db_rich_edit.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>

#include "base/error.h"
#include "base/interaction.h"
#include "editor/embed_wizard.h"
#include "gui/toolkit/edit_context_menu.h"
#include "richtext/text_document_bridge.h"

namespace karvista::gui {

DBRichEdit::DBRichEdit(QWidget* parent) : QTextEdit(parent) {
  setAcceptRichText(false);
  // Tab goes to the next field as everywhere in the form; Ctrl+Tab types a tab.
  setTabChangesFocus(true);
  setMinimumHeight(120);
  connect(document(), &QTextDocument::contentsChanged, this, [this] {
    if (reading_ || !source_) return;
    if (!pending_) {
      // The record enters edit state with the first keystroke, as with every other control.
      if (!source_->HasRecord() || source_->read_only()) return;
      pending_ = true;
      if (!source_->editing()) source_->SetValue(field_, source_->Value(field_), this);
    }
  });
}

void DBRichEdit::Bind(DataSource* source, const QString& field) {
  BindTo(this, source, field);
  if (source) source->AddFlusher(this, [this] { FlushToRecord(); });
}

void DBRichEdit::FlushToRecord() {
  if (!pending_ || !source_) return;
  pending_ = false;
  QString rtf;
  try {
    rtf = richtext::SaveStoredText(*document());
  } catch (const Error& error) {
    source_->interaction().ShowError(QStringLiteral("Karvista"), error.message());
    return;
  }
  Write(this, rtf);
}

void DBRichEdit::Read() {
  // A change of record while text is pending is preceded by a flush; anything still pending
  // here was cancelled.
  pending_ = false;
  reading_ = true;
  const QString stored = source_ ? source_->String(field_) : QString();
  try {
    richtext::LoadStoredText(stored, document());
  } catch (const Error&) {
    setPlainText(stored);
  }
  document()->setModified(false);
  document()->clearUndoRedoStacks();
  setReadOnly(locked_ || (source_ && source_->read_only()));
  reading_ = false;
}

bool DBRichEdit::canInsertFromMimeData(const QMimeData* source) const { return source->hasText(); }

void DBRichEdit::insertFromMimeData(const QMimeData* source) {
  // Formatting and pictures of the clipboard are dropped; only its text arrives.
  if (!source->hasText()) return;
  // The map code the "Google-Maps-Assistent" has the dealer copy becomes the map itself.
  if (const std::optional<QString> map = editor::MapEmbedMarker(source->text())) {
    InsertMarker(*map);
    return;
  }
  textCursor().insertText(source->text());
}

void DBRichEdit::focusInEvent(QFocusEvent* event) {
  QTextEdit::focusInEvent(event);
  Q_EMIT focusChanged(true);
}

void DBRichEdit::focusOutEvent(QFocusEvent* event) {
  QTextEdit::focusOutEvent(event);
  // A popup (the colour menu of the command bar) keeps the text where it is.
  if (event->reason() != Qt::PopupFocusReason) FlushToRecord();
  Q_EMIT focusChanged(false);
}

void DBRichEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::ControlModifier) {
    if (!isReadOnly()) insertPlainText(QStringLiteral("\t"));
    event->accept();
    return;
  }
  // A marker is one protected item: deleting next to it takes it whole, typing inside it
  // is impossible.
  if (!isReadOnly() && (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)) {
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection()) {
      const int probe =
          event->key() == Qt::Key_Backspace ? cursor.position() - 1 : cursor.position();
      if (const auto item = richtext::ProtectedItemAt(*document(), probe)) {
        cursor.setPosition(item->first);
        cursor.setPosition(item->second, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        setTextCursor(cursor);
        return;
      }
    }
  }
  if (!isReadOnly() && !event->text().isEmpty() && event->text().at(0).isPrint()) {
    QTextCursor cursor = textCursor();
    if (const auto item = richtext::ProtectedItemAt(*document(), cursor.position())) {
      if (cursor.position() > item->first && cursor.position() < item->second) {
        cursor.setPosition(item->second);
        setTextCursor(cursor);
      }
    }
    // Typed text after a marker is ordinary text again.
    QTextCharFormat format = currentCharFormat();
    if (format.hasProperty(richtext::kProtectedItemProperty)) {
      format.clearProperty(richtext::kProtectedItemProperty);
      format.clearForeground();
      setCurrentCharFormat(format);
    }
  }
  QTextEdit::keyPressEvent(event);
}

void DBRichEdit::contextMenuEvent(QContextMenuEvent* event) {
  ShowEditContextMenu(this, event, context_actions_);
}

void DBRichEdit::SetLocked(bool locked, const QColor& colour, const QImage& background) {
  locked_ = locked;
  setReadOnly(locked_ || (source_ && source_->read_only()));
  QPalette p = palette();
  if (locked && colour.isValid()) {
    if (!background.isNull())
      p.setBrush(QPalette::Base, QBrush(background));
    else
      p.setColor(QPalette::Base, colour);
    p.setColor(QPalette::Window, colour);
  } else {
    p = QPalette();
  }
  viewport()->setAutoFillBackground(true);
  setPalette(p);
  viewport()->setPalette(p);
}

void DBRichEdit::InsertMarker(const QString& marker) {
  if (isReadOnly()) return;
  QTextCursor cursor = textCursor();
  richtext::InsertProtectedMarker(cursor, marker);
  setTextCursor(cursor);
  FlushToRecord();
}

}  // namespace karvista::gui
