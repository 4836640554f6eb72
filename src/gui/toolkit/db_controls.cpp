#include "gui/toolkit/db_controls.h"

#include "base/german_number.h"
#include "base/interaction.h"
#include "editor/editor_rules.h"
#include "gui/toolkit/edit_context_menu.h"
#include "richtext/rtf_reader.h"

namespace karvista::gui {

void FieldBinding::BindTo(QWidget* self, DataSource* source, const QString& field) {
  if (source_) QObject::disconnect(source_, nullptr, self, nullptr);
  source_ = source;
  field_ = field;
  if (source_) {
    QObject::connect(source_, &DataSource::recordChanged, self, [this, self] {
      Read();
      UpdateEnabled(self);
    });
    QObject::connect(source_, &DataSource::fieldEdited, self,
                     [this, self](const QString& f, QObject* from) {
                       if (from != self && f.compare(field_, Qt::CaseInsensitive) == 0) Read();
                     });
  }
  Read();
  UpdateEnabled(self);
}

void FieldBinding::UpdateEnabled(QWidget* self) {
  self->setEnabled(source_ && source_->IsOpen() && source_->HasField(field_));
}

bool FieldBinding::Write(QObject* self, const QVariant& value) {
  if (reading_ || !source_) return false;
  return source_->SetValue(field_, value, self);
}

// ---- line edit ----

DBLineEdit::DBLineEdit(QWidget* parent) : QLineEdit(parent) {
  setClearButtonEnabled(false);
  connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (!Write(this, text)) Read();
  });
}

void DBLineEdit::Read() {
  reading_ = true;
  const int length = source_ ? source_->FieldLength(field_) : 0;
  setMaxLength(length > 0 ? length : 32767);
  const QString value = source_ ? source_->String(field_) : QString();
  if (value != text()) setText(value);
  setReadOnly(source_ && source_->read_only());
  reading_ = false;
}

// ---- check box ----

DBCheckBox::DBCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {
  connect(this, &QCheckBox::clicked, this, [this](bool checked) {
    if (!Write(this, checked)) {
      Read();
      return;
    }
    Q_EMIT userToggled(checked);
  });
}

void DBCheckBox::Read() {
  reading_ = true;
  setChecked(source_ && source_->Bool(field_));
  reading_ = false;
}

// ---- pick list ----

DBComboBox::DBComboBox(const QStringList& items, QWidget* parent) : QComboBox(parent) {
  SetItems(items);
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  setMinimumContentsLength(8);
  connect(this, &QComboBox::activated, this, [this](int index) {
    const QString text = itemText(index);
    if (!Write(this, text)) {
      Read();
      return;
    }
    Q_EMIT userPicked(text);
  });
}

void DBComboBox::SetItems(const QStringList& items) {
  items_ = items;
  reading_ = true;
  clear();
  addItems(items_);
  reading_ = false;
}

void DBComboBox::Read() {
  reading_ = true;
  const QString value = source_ ? source_->String(field_).trimmed() : QString();
  if (count() > items_.size()) removeItem(count() - 1);  // a former odd value
  int index = findText(value);
  if (index < 0 && !value.isEmpty()) {
    addItem(value);
    index = count() - 1;
  }
  setCurrentIndex(index);
  reading_ = false;
}

// ---- number field ----

DBNumberEdit::DBNumberEdit(QWidget* parent) : QLineEdit(parent) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  setMaxLength(40);
  setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("99.999.999,-")) + 16);
  setMaximumWidth(150);
  connect(this, &QLineEdit::textEdited, this, [this] {
    if (!reading_) pending_ = true;
  });
  connect(this, &QLineEdit::editingFinished, this, [this] { Commit(); });
}

void DBNumberEdit::Bind(DataSource* source, const QString& field) {
  pending_ = false;
  BindTo(this, source, field);
  if (source) source->AddFlusher(this, [this] { Commit(); });
}

bool DBNumberEdit::Commit() {
  if (!pending_ || !source_) return true;
  pending_ = false;
  const editor::NumberInput input = editor::CheckNumberInput(field_, accessibleName(), text());
  if (!input.ok) {
    Read();
    source_->interaction().Warning(editor::kNumberInputCaption, input.message);
    return false;
  }
  const QVariant value = input.value ? QVariant(*input.value) : QVariant();
  const QVariant stored = source_->Value(field_);
  const bool same = stored.isNull() == value.isNull() &&
                    (value.isNull() || stored.toLongLong() == value.toLongLong());
  // Typing the same number again does not make a record changed.
  const bool ok = same || Write(this, value);
  Read();
  return ok;
}

void DBNumberEdit::Read() {
  reading_ = true;
  pending_ = false;
  const QVariant v = source_ ? source_->Value(field_) : QVariant();
  const QString t = v.isNull() ? QString() : base::FormatGermanNumber(v.toLongLong());
  if (t != text()) setText(t);
  setReadOnly(source_ && source_->read_only());
  reading_ = false;
}

// ---- memo ----

DBMemo::DBMemo(QWidget* parent) : QPlainTextEdit(parent) {
  setTabChangesFocus(true);
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    if (reading_) return;
    QString text = toPlainText();
    // The stored form keeps Windows line ends.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    if (!Write(this, text)) Read();
  });
}

void DBMemo::Read() {
  reading_ = true;
  // A plain memo of an older branch may still hold RTF (the privacy statement): the dealer
  // sees its text, and the next edit stores it as plain text.
  QString value = source_ ? richtext::PlainTextOfMemo(source_->String(field_)) : QString();
  value.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (value != toPlainText()) setPlainText(value);
  setReadOnly(source_ && source_->read_only());
  reading_ = false;
}

void DBLineEdit::contextMenuEvent(QContextMenuEvent* event) { ShowEditContextMenu(this, event); }
void DBNumberEdit::contextMenuEvent(QContextMenuEvent* event) { ShowEditContextMenu(this, event); }
void DBMemo::contextMenuEvent(QContextMenuEvent* event) { ShowEditContextMenu(this, event); }

}  // namespace karvista::gui
