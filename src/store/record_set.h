#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "store/row.h"
#include "store/schema.h"
#include "store/table_lock.h"

namespace karvista::store {

class Connection;
class Database;
class Statement;

// Thrown by a "before" event handler to cancel the operation silently (no message).
struct Abort {};

// One open table with a cursor: the table object of the data module (TableNeu, ...).
// Records are visited in index order (`ID`, or `MIDKey` = `MID` then insertion order),
// limited by the master link and the filter. Blobs are read only when asked for.
class RecordSet {
 public:
  enum class State { kInactive, kBrowse, kEdit, kInsert };
  using Bookmark = qint64;  // 0 = none
  using Handler = std::function<void(RecordSet&)>;

  // Record events. A "before" handler may throw Abort to cancel silently.
  struct Events {
    Handler before_insert, after_insert, before_post, after_post, before_delete, after_delete,
        before_scroll, after_scroll;
    Handler display_changed;  // for data-aware views; held back while controls are disabled
  };

  RecordSet(Connection& connection, const QString& table_name);
  ~RecordSet();
  RecordSet(const RecordSet&) = delete;
  RecordSet& operator=(const RecordSet&) = delete;

  // Set-up; the table name, access and index change only while closed.
  void SetTableName(const QString& name);
  QString tableName() const { return table_; }
  void SetExclusive(bool exclusive);
  bool exclusive() const { return exclusive_; }
  void SetIndexName(const QString& index);  // "ID", "MIDKey" (any case); empty: ID if present
  QString indexName() const { return index_name_; }
  // Shows only the records whose detail_field equals master_field of the master's current
  // record, re-evaluated on every move of the master.
  void SetMaster(RecordSet* master, const QString& master_field = QStringLiteral("ID"),
                 const QString& detail_field = QStringLiteral("MID"));
  void ClearMaster();
  RecordSet* master() const { return master_; }
  void SetFilter(const QString& expression);  // checked at once when open
  QString filter() const { return filter_; }
  void SetFiltered(bool on);
  bool filtered() const { return filtered_; }
  Events& events() { return events_; }
  Connection& connection() const { return connection_; }

  void Open();
  void Close();
  bool IsOpen() const { return state_ != State::kInactive; }
  State state() const { return state_; }
  // Reads the record list again and stays on the same record where it still exists.
  void Refresh();

  void First();
  void Last();
  void Next();
  void Prior();
  bool Eof() const { return eof_; }
  bool Bof() const { return bof_; }
  int RecNo() const;  // 1-based; 0 when empty or inserting
  void SetRecNo(int rec_no);
  int RecordCount() const;
  bool IsEmpty() const { return RecordCount() == 0; }
  Bookmark GetBookmark() const;
  void GotoBookmark(Bookmark bookmark);
  // Moves to the first visible record whose field equals value; false (no move) when none.
  bool Locate(const QString& field, const QVariant& value);
  // Reads result_fields of the first visible record whose key_field equals key, without
  // moving the cursor. result_fields may also be one string "aktiv;ltyp;lurl".
  std::optional<Row> Lookup(const QString& key_field, const QVariant& key,
                            const QStringList& result_fields) const;

  const std::vector<FieldDef>& fields() const { return fields_; }
  QStringList FieldNames() const;
  bool HasField(const QString& name) const { return FieldIndex(name) >= 0; }
  QVariant Value(const QString& name) const;
  bool IsNull(const QString& name) const { return Value(name).isNull(); }
  QString AsString(const QString& name) const;
  qint64 AsInteger(const QString& name) const;
  bool AsBoolean(const QString& name) const;
  QByteArray AsBytes(const QString& name) const;  // blobs and memos as bytes
  void SetValue(const QString& name, const QVariant& value);
  void SetBytes(const QString& name, const QByteArray& bytes) { SetValue(name, QVariant(bytes)); }
  void SetNull(const QString& name) { SetValue(name, QVariant()); }

  bool Append();  // false when before_insert cancelled
  bool Insert();
  void Edit();
  bool Post();  // false when before_post cancelled; the record stays in edit state
  void Cancel();
  bool Delete();  // false when before_delete cancelled
  // Posts a pending edit or insert (as a move does).
  void CheckBrowseMode();

  void DisableControls();
  void EnableControls();

  // Maintenance on an exclusively opened table.
  void Pack();
  // Whether Pack would give anything back: pages that deleted records left free.
  bool HasSomethingToPack() const;
  // The same question of a closed table's file, from its header alone, so that closing the
  // program need not open every table to find the few worth packing. True whenever the header
  // cannot tell: unreadable, or a journal beside it that may still change the file.
  static bool FileMayHaveFreePages(const QString& path);
  void Reindex();

  // Changes whenever the stored records may read differently: the record list was read
  // again, this set wrote, or another connection (also of another process) wrote to the
  // table's file. A list view compares it to read all rows only when they can differ.
  std::pair<quint64, qint64> ChangeStamp() const;

 private:
  int FieldIndex(const QString& name) const;
  int RequireField(const QString& name) const;
  void RequireOpen() const;
  QString Where(QVariantList& values) const;
  QString OrderBy() const;
  void LoadKeys();
  void LoadCurrent();
  void MoveTo(int pos, bool fire_before = true);
  void AfterMove();
  void RefreshDetails();
  void DisplayChanged();
  QString Error(const QString& what) const;

  Connection& connection_;
  QString table_;         // normalised name ("neu")
  QString stored_table_;  // the name inside the file
  bool exclusive_ = false;
  QString index_name_;
  QString order_field_;
  RecordSet* master_ = nullptr;
  QString master_field_, detail_field_;
  std::vector<RecordSet*> details_;
  QString filter_;
  bool filtered_ = false;
  Events events_;

  std::unique_ptr<Database> db_;
  TableLock lock_;
  State state_ = State::kInactive;
  std::vector<FieldDef> fields_;
  std::vector<qint64> keys_;
  int pos_ = -1;
  bool eof_ = true, bof_ = true;
  mutable std::vector<QVariant> values_;
  mutable std::vector<bool> loaded_;  // blobs are read on first access
  std::vector<bool> modified_;
  int return_pos_ = -1;  // where an insert started
  quint64 local_version_ = 0;
  int disable_count_ = 0;
  bool display_pending_ = false;
  std::unique_ptr<Statement> read_;
};

}  // namespace karvista::store
