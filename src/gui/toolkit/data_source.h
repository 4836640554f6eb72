#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

#include "store/record_set.h"

namespace karvista::base {
class Interaction;
}

namespace karvista::gui {

// The link between one record set and the data-aware controls bound to its fields (the
// "data source" of a table object). Controls read the current record when it changes and
// write what the user types into the record, which enters edit state on the first change.
// Every move and every record command goes through here, so an edit is posted by moving,
// by the record commands and by "Speichern", and a control that holds back its text (the
// rich-text editor) is flushed first. Failures are shown through the Interaction port.
class DataSource : public QObject {
  Q_OBJECT

 public:
  DataSource(store::RecordSet& set, base::Interaction& interaction, QObject* parent = nullptr);
  ~DataSource() override;

  store::RecordSet& set() const { return set_; }
  base::Interaction& interaction() const { return interaction_; }
  bool IsOpen() const { return set_.IsOpen(); }
  // True when there is a record the controls can show or edit.
  bool HasRecord() const;
  bool editing() const;  // edit or insert state
  int RecNo() const { return IsOpen() ? set_.RecNo() : 0; }
  int RecordCount() const { return IsOpen() ? set_.RecordCount() : 0; }

  // The current record's field, null when there is none.
  QVariant Value(const QString& field) const;
  QString String(const QString& field) const;
  bool Bool(const QString& field) const;
  // The declared length of a string field, 0 when it has none.
  int FieldLength(const QString& field) const;
  bool HasField(const QString& field) const { return IsOpen() && set_.HasField(field); }

  // Writes a control's value; puts the record into edit state (appends one into an empty
  // table). `source` is the control, which does not re-read its own change. False when
  // refused (read-only, or the value did not fit; the message has been shown).
  bool SetValue(const QString& field, const QVariant& value, QObject* source = nullptr);

  // A read-only source (a dealer-system record) refuses every write.
  void SetReadOnly(bool read_only);
  bool read_only() const { return read_only_; }

  // Controls that keep their text back register here; Flush writes it into the record.
  void AddFlusher(QObject* owner, std::function<void()> flush);
  void Flush();

  // Navigation and record commands. Each flushes the controls first; moving posts a pending
  // edit, except a new record that no control has written to: it holds nothing but its
  // defaults and is dropped, as "Abbrechen" would. Return false when nothing happened
  // (refused, failed; a failure has been shown).
  bool First();
  bool Prior();
  bool Next();
  bool Last();
  bool GotoRecNo(int rec_no);
  bool Insert();
  bool Delete(bool confirm = true);
  bool Post();
  void Cancel();

  // The fields that name a record to the dealer ("Hersteller", "Bezeichnung"); the delete
  // question names the record by them.
  void SetTitleFields(const QStringList& fields) { title_fields_ = fields; }
  // The current record's name from its title fields, empty when they hold nothing.
  QString RecordTitle() const;

  // Runs an operation on the record set with the same error handling.
  bool Run(const std::function<void()>& operation);

  // Tells every control to read the record again.
  void NotifyChanged() { Q_EMIT recordChanged(); }

 Q_SIGNALS:
  // The current record changed (moved, posted, cancelled, re-read): controls re-read it.
  void recordChanged();
  // A control wrote a field; the others bound to it follow.
  void fieldEdited(const QString& field, QObject* source);
  // Edit state began or ended.
  void stateChanged();

 private:
  void OnDisplayChanged();
  // Before a move: drops a new record nobody has written to.
  void DropUntouchedInsert();

  store::RecordSet& set_;
  base::Interaction& interaction_;
  store::RecordSet::Handler previous_display_;
  struct Flusher {
    QPointer<QObject> owner;
    std::function<void()> flush;
  };
  std::vector<Flusher> flushers_;
  bool read_only_ = false;
  bool last_editing_ = false;
  bool flushing_ = false;
  bool touched_ = true;
  QStringList title_fields_;  // a control wrote to the record since "Einfügen"
};

}  // namespace karvista::gui
