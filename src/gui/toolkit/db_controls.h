#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

#include "gui/toolkit/data_source.h"

namespace karvista::gui {

// What every data-aware control shares: the source and field it is bound to, re-reading on
// every change of record, and the enabled state (off while there is no record or the
// source is read-only).
class FieldBinding {
 public:
  virtual ~FieldBinding() = default;
  DataSource* source() const { return source_; }
  const QString& field() const { return field_; }

 protected:
  // Connects `self`'s re-reading to the source; calls Read() once.
  void BindTo(QWidget* self, DataSource* source, const QString& field);
  virtual void Read() = 0;
  void UpdateEnabled(QWidget* self);
  bool Write(QObject* self, const QVariant& value);

  QPointer<DataSource> source_;
  QString field_;
  bool reading_ = false;
};

// A one-line text field limited to the field's declared length.
class DBLineEdit : public QLineEdit, public FieldBinding {
  Q_OBJECT
 public:
  explicit DBLineEdit(QWidget* parent = nullptr);
  void Bind(DataSource* source, const QString& field) { BindTo(this, source, field); }

 protected:
  void Read() override;
  void contextMenuEvent(QContextMenuEvent* event) override;
};

// A logical field; the label is the check box's text.
class DBCheckBox : public QCheckBox, public FieldBinding {
  Q_OBJECT
 public:
  explicit DBCheckBox(const QString& text, QWidget* parent = nullptr);
  void Bind(DataSource* source, const QString& field) { BindTo(this, source, field); }

 Q_SIGNALS:
  // The user changed the tick (not a re-read).
  void userToggled(bool checked);

 protected:
  void Read() override;
};

// A pick list of fixed choices. A stored value that is not among them is shown as it is,
// so that nothing is changed just by looking at a record.
class DBComboBox : public QComboBox, public FieldBinding {
  Q_OBJECT
 public:
  explicit DBComboBox(const QStringList& items, QWidget* parent = nullptr);
  void Bind(DataSource* source, const QString& field) { BindTo(this, source, field); }
  void SetItems(const QStringList& items);

 Q_SIGNALS:
  void userPicked(const QString& text);

 protected:
  void Read() override;

 private:
  QStringList items_;
};

// A whole number in German notation ("24.900", "24.900,-" for a price); empty means no value.
// The typed text is read when it is complete (Enter, leaving the field, or before the record
// moves or is posted) and then shown as stored; what cannot be read is refused with a German
// message and the field keeps its value. Its message names the field by its accessible name.
class DBNumberEdit : public QLineEdit, public FieldBinding {
  Q_OBJECT
 public:
  explicit DBNumberEdit(QWidget* parent = nullptr);
  void Bind(DataSource* source, const QString& field);
  // Writes the typed text into the record; false when it was refused.
  bool Commit();

 protected:
  void Read() override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  bool pending_ = false;
};

// Plain multi-line text.
class DBMemo : public QPlainTextEdit, public FieldBinding {
  Q_OBJECT
 public:
  explicit DBMemo(QWidget* parent = nullptr);
  void Bind(DataSource* source, const QString& field) { BindTo(this, source, field); }

 protected:
  void Read() override;
  void contextMenuEvent(QContextMenuEvent* event) override;
};

}  // namespace karvista::gui
