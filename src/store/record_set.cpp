#include "store/record_set.h"

#include <sqlite3.h>

#include <QFile>
#include <algorithm>

#include "base/error.h"
#include "store/connection.h"
#include "store/filter_expression.h"
#include "store/sqlite_db.h"

namespace karvista::store {

namespace {
bool IsBlob(const FieldDef& f) { return f.type == FieldType::kBlob; }
}  // namespace

RecordSet::RecordSet(Connection& connection, const QString& table_name) : connection_(connection) {
  SetTableName(table_name);
}

RecordSet::~RecordSet() {
  for (RecordSet* d : details_) d->master_ = nullptr;
  details_.clear();
  try {
    Close();
  } catch (...) {
  }
  ClearMaster();
}

QString RecordSet::Error(const QString& what) const { return TableError(table_, what); }

void RecordSet::SetTableName(const QString& name) {
  if (IsOpen()) throw karvista::Error(Error(QStringLiteral("Die Tabelle ist geöffnet.")));
  table_ = NormalizeTableName(name);
}

void RecordSet::SetExclusive(bool exclusive) {
  if (IsOpen()) throw karvista::Error(Error(QStringLiteral("Die Tabelle ist geöffnet.")));
  exclusive_ = exclusive;
}

void RecordSet::SetIndexName(const QString& index) {
  index_name_ = index;
  if (IsOpen()) {
    Close();
    Open();
  }
}

void RecordSet::SetMaster(RecordSet* master, const QString& master_field,
                          const QString& detail_field) {
  ClearMaster();
  master_ = master;
  master_field_ = master_field;
  detail_field_ = detail_field;
  if (master_) master_->details_.push_back(this);
  if (IsOpen()) Refresh();
}

void RecordSet::ClearMaster() {
  if (master_) {
    auto& d = master_->details_;
    d.erase(std::remove(d.begin(), d.end(), this), d.end());
  }
  master_ = nullptr;
  if (IsOpen()) Refresh();
}

void RecordSet::SetFilter(const QString& expression) {
  if (IsOpen() && !expression.trimmed().isEmpty()) ParseFilter(expression, FieldNames());
  filter_ = expression;
  if (IsOpen() && filtered_) Refresh();
}

void RecordSet::SetFiltered(bool on) {
  if (IsOpen() && on && !filter_.trimmed().isEmpty()) ParseFilter(filter_, FieldNames());
  filtered_ = on;
  if (IsOpen()) Refresh();
}

void RecordSet::Open() {
  if (IsOpen()) return;
  if (!connection_.IsConnected())
    throw karvista::Error(
        Error(QStringLiteral("Es besteht keine Verbindung zum Datenverzeichnis.")));
  const QString path = connection_.TablePath(table_);
  auto db = std::make_unique<Database>();
  db->OpenTable(path, table_);
  if (!lock_.TryLock(path, exclusive_)) {
    throw karvista::Error(Error(exclusive_ ? QStringLiteral("Die Tabelle ist bereits geöffnet und "
                                                            "kann nicht exklusiv geöffnet werden. "
                                                            "Bitte schließen Sie sie zuerst.")
                                           : QStringLiteral("Die Tabelle ist exklusiv geöffnet und "
                                                            "kann jetzt nicht benutzt werden.")));
  }
  try {
    Statement name(db->handle(),
                   QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = "
                                  "?1 COLLATE NOCASE"),
                   Error(QString()));
    name.Bind(1, table_);
    stored_table_ = name.Step() ? name.Column(0).toString() : table_;
    fields_ = StoredFields(db->handle(), QStringLiteral("main"), stored_table_);
    // Order: "ID" is the key; any other name must be an index of the file.
    order_field_.clear();
    const bool has_id = std::any_of(fields_.begin(), fields_.end(), [](const FieldDef& f) {
      return f.name.compare(QStringLiteral("ID"), Qt::CaseInsensitive) == 0;
    });
    if (index_name_.isEmpty() ||
        index_name_.compare(QStringLiteral("ID"), Qt::CaseInsensitive) == 0) {
      if (has_id)
        order_field_ = QStringLiteral("ID");
      else if (!index_name_.isEmpty())
        throw karvista::Error(Error(QStringLiteral("Der Index „ID“ ist nicht vorhanden.")));
    } else {
      Statement idx(db->handle(),
                    QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND "
                                   "tbl_name = ?1 AND name = ?2 COLLATE NOCASE"),
                    Error(QString()));
      idx.Bind(1, stored_table_);
      idx.Bind(2, index_name_);
      if (!idx.Step())
        throw karvista::Error(
            Error(QStringLiteral("Der Index „%1“ ist nicht vorhanden.").arg(index_name_)));
      Statement info(
          db->handle(),
          QStringLiteral("PRAGMA index_info(%1)").arg(QuoteIdentifier(idx.Column(0).toString())),
          Error(QString()));
      if (info.Step()) order_field_ = info.Column(2).toString();
    }
    QStringList cols;
    for (const FieldDef& f : fields_)
      cols << (IsBlob(f) ? QStringLiteral("NULL") : QuoteIdentifier(f.name));
    db_ = std::move(db);
    read_ = std::make_unique<Statement>(
        db_->handle(),
        QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?1")
            .arg(cols.join(QStringLiteral(", ")), QuoteIdentifier(stored_table_)),
        Error(QString()));
    if (filtered_ && !filter_.trimmed().isEmpty()) ParseFilter(filter_, FieldNames());
    state_ = State::kBrowse;
    LoadKeys();
    MoveTo(keys_.empty() ? -1 : 0, false);
  } catch (...) {
    read_.reset();
    db_.reset();
    lock_.Unlock();
    state_ = State::kInactive;
    throw;
  }
}

void RecordSet::Close() {
  if (!IsOpen()) return;
  if (state_ == State::kEdit || state_ == State::kInsert) Cancel();
  read_.reset();
  db_.reset();
  lock_.Unlock();
  state_ = State::kInactive;
  keys_.clear();
  values_.clear();
  pos_ = -1;
  eof_ = bof_ = true;
  RefreshDetails();
}

QStringList RecordSet::FieldNames() const {
  QStringList names;
  for (const FieldDef& f : fields_) names << f.name;
  return names;
}

int RecordSet::FieldIndex(const QString& name) const {
  for (size_t i = 0; i < fields_.size(); ++i)
    if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  return -1;
}

int RecordSet::RequireField(const QString& name) const {
  RequireOpen();
  const int i = FieldIndex(name);
  if (i < 0)
    throw karvista::Error(Error(QStringLiteral("Das Feld „%1“ ist nicht vorhanden.").arg(name)));
  return i;
}

void RecordSet::RequireOpen() const {
  if (!IsOpen()) throw karvista::Error(Error(QStringLiteral("Die Tabelle ist nicht geöffnet.")));
}

QString RecordSet::Where(QVariantList& values) const {
  QStringList conds;
  if (master_) {
    const QVariant key = master_->IsOpen() && master_->state_ != State::kInsert &&
                                 !master_->IsEmpty() && master_->HasField(master_field_)
                             ? master_->Value(master_field_)
                             : QVariant();
    if (key.isNull()) {
      conds << QStringLiteral("0 = 1");
    } else {
      conds << QuoteIdentifier(fields_[RequireField(detail_field_)].name) + QStringLiteral(" = ?");
      values << key;
    }
  }
  if (filtered_ && !filter_.trimmed().isEmpty()) {
    const FilterCondition c = ParseFilter(filter_, FieldNames());
    conds << c.sql;
    values << c.values;
  }
  return conds.isEmpty() ? QString()
                         : QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
}

QString RecordSet::OrderBy() const {
  if (order_field_.isEmpty()) return QStringLiteral(" ORDER BY rowid");
  return QStringLiteral(" ORDER BY %1, rowid").arg(QuoteIdentifier(order_field_));
}

void RecordSet::LoadKeys() {
  QVariantList values;
  const QString where = Where(values);
  Statement st(db_->handle(),
               QStringLiteral("SELECT rowid FROM %1").arg(QuoteIdentifier(stored_table_)) + where +
                   OrderBy(),
               Error(QString()));
  for (int i = 0; i < values.size(); ++i) st.Bind(i + 1, values[i]);
  keys_.clear();
  ++local_version_;
  while (st.Step()) keys_.push_back(sqlite3_column_int64(st.handle(), 0));
}

void RecordSet::LoadCurrent() {
  const size_t n = fields_.size();
  values_.assign(n, QVariant());
  loaded_.assign(n, true);
  modified_.assign(n, false);
  if (pos_ < 0) return;
  read_->Reset();
  read_->Bind(1, keys_[pos_]);
  if (!read_->Step()) {
    // The record went away under us (another writer): show the list as it is now.
    read_->Reset();
    return;
  }
  for (size_t i = 0; i < n; ++i) {
    if (IsBlob(fields_[i]))
      loaded_[i] = false;
    else
      values_[i] = read_->Column(static_cast<int>(i));
  }
  read_->Reset();
}

void RecordSet::MoveTo(int pos, bool fire_before) {
  if (fire_before && events_.before_scroll) events_.before_scroll(*this);
  pos_ = keys_.empty() ? -1 : std::clamp(pos, 0, static_cast<int>(keys_.size()) - 1);
  LoadCurrent();
  AfterMove();
}

void RecordSet::AfterMove() {
  RefreshDetails();
  if (events_.after_scroll) events_.after_scroll(*this);
  DisplayChanged();
}

void RecordSet::RefreshDetails() {
  for (RecordSet* d : details_)
    if (d->IsOpen()) {
      // A detail record being edited belongs to the master record it was begun on; it is
      // posted there, as a move of the detail itself would post it.
      if (d->state_ == State::kEdit || d->state_ == State::kInsert) {
        if (!d->Post()) d->Cancel();
      }
      d->LoadKeys();
      d->MoveTo(0, false);
      d->eof_ = d->bof_ = d->keys_.empty();
      if (!d->keys_.empty()) d->bof_ = true;
    }
}

void RecordSet::DisplayChanged() {
  if (disable_count_ > 0) {
    display_pending_ = true;
    return;
  }
  if (events_.display_changed) events_.display_changed(*this);
}

void RecordSet::Refresh() {
  RequireOpen();
  CheckBrowseMode();
  const qint64 current = pos_ >= 0 ? keys_[pos_] : 0;
  LoadKeys();
  auto it = std::find(keys_.begin(), keys_.end(), current);
  const int pos = it != keys_.end() ? static_cast<int>(it - keys_.begin())
                                    : std::min(pos_, static_cast<int>(keys_.size()) - 1);
  MoveTo(std::max(pos, 0), false);
  eof_ = bof_ = keys_.empty();
}

void RecordSet::CheckBrowseMode() {
  if (state_ == State::kEdit || state_ == State::kInsert) {
    if (!Post()) throw Abort{};
  }
}

void RecordSet::First() {
  RequireOpen();
  CheckBrowseMode();
  MoveTo(0);
  bof_ = true;
  eof_ = keys_.empty();
}

void RecordSet::Last() {
  RequireOpen();
  CheckBrowseMode();
  MoveTo(static_cast<int>(keys_.size()) - 1);
  eof_ = true;
  bof_ = keys_.empty();
}

void RecordSet::Next() {
  RequireOpen();
  CheckBrowseMode();
  bof_ = false;
  if (pos_ < 0 || pos_ + 1 >= static_cast<int>(keys_.size())) {
    eof_ = true;
    return;
  }
  MoveTo(pos_ + 1);
  eof_ = false;
}

void RecordSet::Prior() {
  RequireOpen();
  CheckBrowseMode();
  eof_ = false;
  if (pos_ <= 0) {
    bof_ = true;
    return;
  }
  MoveTo(pos_ - 1);
  bof_ = false;
}

int RecordSet::RecNo() const {
  if (!IsOpen() || state_ == State::kInsert || pos_ < 0) return 0;
  return pos_ + 1;
}

void RecordSet::SetRecNo(int rec_no) {
  RequireOpen();
  CheckBrowseMode();
  if (rec_no < 1 || rec_no > static_cast<int>(keys_.size())) return;
  MoveTo(rec_no - 1);
  eof_ = bof_ = false;
}

int RecordSet::RecordCount() const { return IsOpen() ? static_cast<int>(keys_.size()) : 0; }

RecordSet::Bookmark RecordSet::GetBookmark() const {
  return IsOpen() && pos_ >= 0 && state_ != State::kInsert ? keys_[pos_] : 0;
}

void RecordSet::GotoBookmark(Bookmark bookmark) {
  RequireOpen();
  CheckBrowseMode();
  auto it = std::find(keys_.begin(), keys_.end(), bookmark);
  if (it == keys_.end())
    throw karvista::Error(
        Error(QStringLiteral("Der gemerkte Datensatz ist nicht mehr vorhanden.")));
  MoveTo(static_cast<int>(it - keys_.begin()));
  eof_ = bof_ = false;
}

bool RecordSet::Locate(const QString& field, const QVariant& value) {
  RequireOpen();
  CheckBrowseMode();
  const int f = RequireField(field);
  QVariantList values;
  QString where = Where(values);
  where += (where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) +
           QuoteIdentifier(fields_[f].name) + QStringLiteral(" = ?");
  values << value;
  Statement st(db_->handle(),
               QStringLiteral("SELECT rowid FROM %1").arg(QuoteIdentifier(stored_table_)) + where +
                   OrderBy() + QStringLiteral(" LIMIT 1"),
               Error(QString()));
  for (int i = 0; i < values.size(); ++i) st.Bind(i + 1, values[i]);
  if (!st.Step()) return false;
  const qint64 key = sqlite3_column_int64(st.handle(), 0);
  auto it = std::find(keys_.begin(), keys_.end(), key);
  if (it == keys_.end()) return false;
  MoveTo(static_cast<int>(it - keys_.begin()));
  eof_ = bof_ = false;
  return true;
}

std::optional<Row> RecordSet::Lookup(const QString& key_field, const QVariant& key,
                                     const QStringList& result_fields) const {
  RequireOpen();
  QStringList wanted;
  for (const QString& part : result_fields)
    for (const QString& name : part.split(QLatin1Char(';'), Qt::SkipEmptyParts))
      wanted << name.trimmed();
  QStringList cols, names;
  for (const QString& name : wanted) {
    const int i = RequireField(name);
    cols << QuoteIdentifier(fields_[i].name);
    names << fields_[i].name;
  }
  const int k = RequireField(key_field);
  QVariantList values;
  QString where = Where(values);
  where += (where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) +
           QuoteIdentifier(fields_[k].name) + QStringLiteral(" = ?");
  values << key;
  Statement st(db_->handle(),
               QStringLiteral("SELECT %1 FROM %2")
                       .arg(cols.isEmpty() ? QStringLiteral("1") : cols.join(QStringLiteral(", ")),
                            QuoteIdentifier(stored_table_)) +
                   where + OrderBy() + QStringLiteral(" LIMIT 1"),
               Error(QString()));
  for (int i = 0; i < values.size(); ++i) st.Bind(i + 1, values[i]);
  if (!st.Step()) return std::nullopt;
  std::vector<QVariant> row;
  for (int i = 0; i < names.size(); ++i) row.push_back(st.Column(i));
  return Row(std::make_shared<const Columns>(names), std::move(row));
}

QVariant RecordSet::Value(const QString& name) const {
  const int i = RequireField(name);
  if (i >= static_cast<int>(values_.size())) return QVariant();
  if (!loaded_[i]) {
    loaded_[i] = true;
    if (pos_ >= 0) {
      Statement st(db_->handle(),
                   QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?1")
                       .arg(QuoteIdentifier(fields_[i].name), QuoteIdentifier(stored_table_)),
                   Error(QString()));
      st.Bind(1, keys_[pos_]);
      if (st.Step()) values_[i] = st.Column(0);
    }
  }
  return values_[i];
}

QString RecordSet::AsString(const QString& name) const {
  const QVariant v = Value(name);
  if (v.isNull()) return QString();
  if (v.typeId() == QMetaType::QByteArray) return QString::fromUtf8(v.toByteArray());
  return v.toString();
}

qint64 RecordSet::AsInteger(const QString& name) const {
  const QVariant v = Value(name);
  return v.isNull() ? 0 : v.toLongLong();
}

bool RecordSet::AsBoolean(const QString& name) const { return VariantToBool(Value(name)); }

QByteArray RecordSet::AsBytes(const QString& name) const {
  const QVariant v = Value(name);
  if (v.isNull()) return QByteArray();
  if (v.typeId() == QMetaType::QString) return v.toString().toUtf8();
  return v.toByteArray();
}

void RecordSet::SetValue(const QString& name, const QVariant& value) {
  const int i = RequireField(name);
  if (state_ != State::kEdit && state_ != State::kInsert)
    throw karvista::Error(Error(QStringLiteral("Der Datensatz ist nicht im Bearbeitungsmodus.")));
  const FieldDef& f = fields_[i];
  if (f.type == FieldType::kAutoInc)
    throw karvista::Error(
        Error(QStringLiteral("Das Feld „%1“ wird automatisch vergeben.").arg(f.name)));
  QVariant v;
  if (value.isValid() && !value.isNull()) {
    switch (f.type) {
      case FieldType::kString: {
        QString s = value.typeId() == QMetaType::QByteArray ? QString::fromUtf8(value.toByteArray())
                                                            : value.toString();
        if (f.length > 0 && s.size() > f.length) s.truncate(f.length);
        v = s;
        break;
      }
      case FieldType::kMemo:
        v = value.typeId() == QMetaType::QByteArray ? QString::fromUtf8(value.toByteArray())
                                                    : value.toString();
        break;
      case FieldType::kInteger:
      case FieldType::kSmallInt:
      case FieldType::kAutoInc: {
        bool ok = true;
        const qint64 n = value.typeId() == QMetaType::QString
                             ? value.toString().trimmed().toLongLong(&ok)
                             : value.toLongLong(&ok);
        if (!ok)
          throw karvista::Error(
              Error(QStringLiteral("„%1“ ist keine gültige Zahl für das Feld „%2“.")
                        .arg(value.toString(), f.name)));
        v = n;
        break;
      }
      case FieldType::kLogical:
        v = static_cast<qint64>(VariantToBool(value) ? 1 : 0);
        break;
      case FieldType::kBlob:
        v = value.typeId() == QMetaType::QString ? value.toString().toUtf8() : value.toByteArray();
        break;
    }
  }
  values_[i] = v;
  loaded_[i] = true;
  modified_[i] = true;
}

bool RecordSet::Append() {
  RequireOpen();
  CheckBrowseMode();
  try {
    if (events_.before_insert) events_.before_insert(*this);
  } catch (const Abort&) {
    return false;
  }
  return_pos_ = pos_;
  state_ = State::kInsert;
  const size_t n = fields_.size();
  values_.assign(n, QVariant());
  loaded_.assign(n, true);
  modified_.assign(n, false);
  if (master_) {
    const QVariant key =
        master_->IsOpen() && !master_->IsEmpty() ? master_->Value(master_field_) : QVariant();
    SetValue(detail_field_, key);
  }
  if (events_.after_insert) events_.after_insert(*this);
  DisplayChanged();
  return true;
}

// The records are kept in key order, so a record inserted "here" still takes its place by
// its new key at the end.
bool RecordSet::Insert() { return Append(); }

void RecordSet::Edit() {
  RequireOpen();
  if (state_ == State::kEdit || state_ == State::kInsert) return;
  if (pos_ < 0) {
    Append();
    return;
  }
  state_ = State::kEdit;
}

bool RecordSet::Post() {
  RequireOpen();
  if (state_ != State::kEdit && state_ != State::kInsert) return true;
  try {
    if (events_.before_post) events_.before_post(*this);
  } catch (const Abort&) {
    return false;
  }
  QStringList cols;
  QVariantList values;
  for (size_t i = 0; i < fields_.size(); ++i) {
    if (!modified_[i]) continue;
    cols << QuoteIdentifier(fields_[i].name);
    values << values_[i];
  }
  qint64 key = 0;
  const QString table = QuoteIdentifier(stored_table_);
  if (state_ == State::kInsert) {
    QString sql;
    if (cols.isEmpty()) {
      sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table);
    } else {
      QStringList marks;
      for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
      sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    }
    Statement st(db_->handle(), sql, Error(QString()));
    for (int i = 0; i < values.size(); ++i) st.Bind(i + 1, values[i]);
    st.Step();
    key = sqlite3_last_insert_rowid(db_->handle());
  } else {
    key = keys_[pos_];
    if (!cols.isEmpty()) {
      QStringList sets;
      for (const QString& c : cols) sets << c + QStringLiteral(" = ?");
      Statement st(db_->handle(),
                   QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                       .arg(table, sets.join(QStringLiteral(", "))),
                   Error(QString()));
      int i = 0;
      for (; i < values.size(); ++i) st.Bind(i + 1, values[i]);
      st.Bind(i + 1, key);
      st.Step();
    }
  }
  state_ = State::kBrowse;
  ++local_version_;
  LoadKeys();
  auto it = std::find(keys_.begin(), keys_.end(), key);
  pos_ = it != keys_.end() ? static_cast<int>(it - keys_.begin())
                           : std::min(std::max(return_pos_, 0), static_cast<int>(keys_.size()) - 1);
  if (keys_.empty()) pos_ = -1;
  LoadCurrent();
  eof_ = bof_ = false;
  if (events_.after_post) events_.after_post(*this);
  RefreshDetails();
  DisplayChanged();
  return true;
}

void RecordSet::Cancel() {
  if (state_ != State::kEdit && state_ != State::kInsert) return;
  const bool inserting = state_ == State::kInsert;
  state_ = State::kBrowse;
  if (inserting && !keys_.empty())
    pos_ = std::clamp(return_pos_, 0, static_cast<int>(keys_.size()) - 1);
  LoadCurrent();
  if (inserting) RefreshDetails();
  DisplayChanged();
}

bool RecordSet::Delete() {
  RequireOpen();
  if (state_ == State::kInsert) {
    Cancel();
    return true;
  }
  if (state_ == State::kEdit) Cancel();
  if (pos_ < 0) return false;
  try {
    if (events_.before_delete) events_.before_delete(*this);
  } catch (const Abort&) {
    return false;
  }
  Statement st(
      db_->handle(),
      QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(QuoteIdentifier(stored_table_)),
      Error(QString()));
  st.Bind(1, keys_[pos_]);
  st.Step();
  ++local_version_;
  keys_.erase(keys_.begin() + pos_);
  pos_ = keys_.empty() ? -1 : std::min(pos_, static_cast<int>(keys_.size()) - 1);
  LoadCurrent();
  eof_ = bof_ = keys_.empty();
  if (events_.after_delete) events_.after_delete(*this);
  AfterMove();
  return true;
}

void RecordSet::DisableControls() { ++disable_count_; }

void RecordSet::EnableControls() {
  if (disable_count_ > 0 && --disable_count_ == 0 && display_pending_) {
    display_pending_ = false;
    if (events_.display_changed) events_.display_changed(*this);
  }
}

void RecordSet::Pack() {
  RequireOpen();
  if (!exclusive_)
    throw karvista::Error(
        Error(QStringLiteral("Die Tabelle muss zum Packen exklusiv geöffnet sein.")));
  CheckBrowseMode();
  read_->Reset();
  db_->Exec(QStringLiteral("VACUUM"), Error(QString()));
}

bool RecordSet::HasSomethingToPack() const {
  if (!db_ || !db_->IsOpen()) return false;
  sqlite3_stmt* stmt = nullptr;
  bool free_pages = true;  // when the engine cannot tell, packing is the safe side
  if (sqlite3_prepare_v2(db_->handle(), "PRAGMA freelist_count", -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW) {
    free_pages = sqlite3_column_int64(stmt, 0) > 0;
  }
  sqlite3_finalize(stmt);
  return free_pages;
}

std::pair<quint64, qint64> RecordSet::ChangeStamp() const {
  qint64 data_version = -1;  // unknown: never equal to a stamp read before
  if (db_ && db_->IsOpen()) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_->handle(), "PRAGMA data_version", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
      data_version = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
  }
  return {local_version_, data_version};
}

bool RecordSet::FileMayHaveFreePages(const QString& path) {
  for (const char* beside : {"-journal", "-wal"})
    if (QFile::exists(path + QLatin1String(beside))) return true;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return true;
  // The engine's file header: its magic string, and at offset 36 the number of free
  // pages (four bytes, big-endian).
  const QByteArray header = file.read(40);
  if (header.size() < 40 || !header.startsWith(QByteArrayLiteral("SQLite format 3"))) return true;
  const auto byte = [&header](int i) {
    return static_cast<quint32>(static_cast<uchar>(header[i]));
  };
  const quint32 free_pages = byte(36) << 24 | byte(37) << 16 | byte(38) << 8 | byte(39);
  return free_pages > 0;
}

void RecordSet::Reindex() {
  RequireOpen();
  if (!exclusive_)
    throw karvista::Error(
        Error(QStringLiteral("Die Tabelle muss zum Reindizieren exklusiv geöffnet sein.")));
  CheckBrowseMode();
  db_->Exec(QStringLiteral("REINDEX"), Error(QString()));
}

}  // namespace karvista::store
