#include "store/connection.h"

#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>

#include "base/error.h"
#include "base/paths.h"
#include "store/sql_lexer.h"
#include "store/sqlite_db.h"
#include "store/table_alter.h"
#include "store/table_lock.h"

namespace karvista::store {

namespace {
// SQLite attaches at most ten files to one handle.
constexpr int kMaxAttached = 10;
// Marks the tables of one statement as in use, so that a statement never runs on a table
// that a record set holds exclusively (pack, reindex, structure changes).
class SharedUse {
 public:
  SharedUse(const Connection& c, const QStringList& tables) {
    for (const QString& t : tables) {
      locks_.push_back(std::make_unique<TableLock>());
      if (!locks_.back()->TryLock(c.TablePath(t), false))
        throw Error(TableError(t, QStringLiteral("Die Tabelle ist exklusiv geöffnet und kann jetzt "
                                                 "nicht benutzt werden.")));
    }
  }

 private:
  std::vector<std::unique_ptr<TableLock>> locks_;
};

}  // namespace

Connection::Connection() = default;

Connection::Connection(const QString& directory) { SetPath(directory); }

Connection::~Connection() { Disconnect(); }

void Connection::SetPath(const QString& directory) {
  if (IsConnected())
    throw Error(
        QStringLiteral("Der Pfad der Verbindung kann nur ohne bestehende Verbindung "
                       "geändert werden."));
  directory_ = base::WithTrailingSeparator(directory);
}

void Connection::Connect() {
  if (IsConnected()) return;
  if (directory_.isEmpty() || !QFileInfo(directory_).isDir())
    throw Error(QStringLiteral("Das Datenverzeichnis %1 ist nicht vorhanden.").arg(directory_));
  auto db = std::make_unique<Database>();
  // The table files are attached to this engine file. SQLite commits over several attached
  // files atomically, even across a crash, only when the main database is a real file; in a
  // read-only folder a memory database still gives all-or-nothing on errors.
  if (!db->OpenEngineFile(directory_ + QStringLiteral("ads_err.adt"))) db->OpenMemory();
  db_ = std::move(db);
}

void Connection::Disconnect() {
  if (!db_) return;
  if (in_transaction_) Rollback();
  reads_.clear();
  db_.reset();
  attached_.clear();
}

bool Connection::IsConnected() const { return db_ != nullptr; }

QString Connection::TablePath(const QString& table) const {
  return directory_ + NormalizeTableName(table) + QStringLiteral(".adt");
}

bool Connection::TableExists(const QString& table) const {
  return QFileInfo(TablePath(table)).isFile();
}

void Connection::RequireConnected() const {
  if (!IsConnected())
    throw Error(
        QStringLiteral("Es besteht keine Verbindung zum Datenverzeichnis %1.").arg(directory_));
}

void Connection::RequireTable(const QString& table) const {
  if (!TableExists(table))
    throw Error(TableError(
        table, QStringLiteral("Die Tabellendatei fehlt im Verzeichnis %1.").arg(directory_)));
}

QStringList Connection::TablesNamedIn(const QString& sql) const {
  QStringList tables;
  for (const SqlToken& t : Tokenize(sql)) {
    if (t.kind != SqlToken::kIdentifier && t.kind != SqlToken::kQuotedIdentifier) continue;
    const QString name = t.text.toLower();
    if (tables.contains(name) || name == QStringLiteral("ads_err") ||
        name.contains(QLatin1Char('/')))
      continue;
    if (TableExists(name)) tables << name;
  }
  return tables;
}

void Connection::Attach(const QStringList& tables) {
  QStringList missing;
  for (const QString& t : tables)
    if (!attached_.contains(t)) missing << t;
  if (missing.isEmpty()) return;
  if (tables.size() > kMaxAttached)
    throw Error(
        QStringLiteral("Eine Anweisung kann höchstens %1 Tabellen verwenden.").arg(kMaxAttached));
  if (in_transaction_)
    throw Error(QStringLiteral("Die Tabelle „%1“ wurde beim Beginn der Transaktion nicht genannt.")
                    .arg(missing.first()));
  // Make room: detach what this statement does not need, oldest first.
  for (int i = 0; i < attached_.size() && attached_.size() + missing.size() > kMaxAttached;) {
    if (tables.contains(attached_[i])) {
      ++i;
      continue;
    }
    Detach(i);
  }
  for (const QString& t : missing) {
    // Check the file first, so that a damaged or foreign file gives its own clear message.
    Database probe;
    probe.OpenTable(TablePath(t), t);
    probe.Close();
    Statement st(db_->handle(), QStringLiteral("ATTACH DATABASE ?1 AS %1").arg(QuoteIdentifier(t)),
                 TableError(t, QString()));
    st.Bind(1, TablePath(t));
    st.Step();
    attached_ << t;
  }
}

Rows Connection::Query(const QString& sql, const Params& params) {
  RequireConnected();
  const QStringList tables = TablesNamedIn(sql);
  const SharedUse use(*this, tables);
  Attach(tables);
  Statement st(db_->handle(), sql, QString());
  if (!st.ReadOnly())
    throw Error(QStringLiteral("Eine Abfrage darf nur lesen; Änderungen laufen über Execute."));
  st.BindNamed(params);
  Rows rows;
  std::shared_ptr<const Columns> columns;
  while (st.Step()) {
    if (!columns) {
      QStringList names;
      for (int i = 0; i < st.ColumnCount(); ++i) names << st.ColumnName(i);
      columns = std::make_shared<const Columns>(names);
    }
    std::vector<QVariant> values;
    values.reserve(st.ColumnCount());
    for (int i = 0; i < st.ColumnCount(); ++i) values.push_back(st.Column(i));
    rows.emplace_back(columns, std::move(values));
  }
  return rows;
}

QByteArray Connection::ReadValue(const QString& table, const QString& field,
                                 const QString& key_column, qint64 key) {
  RequireConnected();
  const QString name = NormalizeTableName(table);
  RequireTable(name);
  const SharedUse use(*this, {name});
  Attach({name});
  const QString id = name + QLatin1Char('\n') + field + QLatin1Char('\n') + key_column;
  auto it = reads_.find(id);
  if (it == reads_.end()) {
    const QString sql =
        QStringLiteral("SELECT %1 FROM %2.%2 WHERE %3 = ?1")
            .arg(QuoteIdentifier(field), QuoteIdentifier(name), QuoteIdentifier(key_column));
    it = reads_.emplace(id, std::make_unique<Statement>(db_->handle(), sql, TableError(name, {})))
             .first;
  }
  Statement& st = *it->second;
  st.Bind(1, key);
  QByteArray value;
  if (st.Step()) {  // a failing step resets the statement itself
    const void* bytes = sqlite3_column_blob(st.handle(), 0);
    value = QByteArray(static_cast<const char*>(bytes), sqlite3_column_bytes(st.handle(), 0));
  }
  st.Reset();  // ends the read, so that nothing holds the file between two calls
  return value;
}

int Connection::RunStatements(const QString& sql, const Params& params) {
  const QByteArray utf8 = sql.toUtf8();
  const char* tail = utf8.constData();
  const char* end = tail + utf8.size();
  int changes = 0;
  while (tail < end) {
    sqlite3_stmt* raw = nullptr;
    const char* next = nullptr;
    if (sqlite3_prepare_v2(db_->handle(), tail, static_cast<int>(end - tail), &raw, &next) !=
        SQLITE_OK) {
      sqlite3_finalize(raw);
      throw Error(EngineText(db_->handle()));
    }
    tail = next;
    if (!raw) continue;  // blanks or a trailing ';'
    const QString one = QString::fromUtf8(sqlite3_sql(raw));
    sqlite3_finalize(raw);
    Statement st(db_->handle(), one, QString());
    st.BindNamed(params);
    while (st.Step()) {
    }
    changes += sqlite3_changes(db_->handle());
  }
  return changes;
}

int Connection::Execute(const QString& sql, const Params& params) {
  RequireConnected();
  if (IsAlterTable(sql)) {
    if (in_transaction_)
      throw Error(QStringLiteral("ALTER TABLE kann nicht innerhalb einer Transaktion laufen."));
    return AlterTable(sql);
  }
  const QStringList tables = TablesNamedIn(sql);
  const SharedUse use(*this, tables);
  Attach(tables);
  if (in_transaction_) return RunStatements(sql, params);
  db_->Exec(QStringLiteral("BEGIN IMMEDIATE"), QString());
  try {
    const int changes = RunStatements(sql, params);
    db_->Exec(QStringLiteral("COMMIT"), QString());
    return changes;
  } catch (...) {
    sqlite3_exec(db_->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

int Connection::AlterTable(const QString& sql) {
  const AlterCommand command = ParseAlterTable(sql);
  RequireTable(command.table);
  // The table changes its structure in its own file; the attached copy is dropped first.
  const int i = attached_.indexOf(command.table);
  if (i >= 0) Detach(i);
  ApplyAlter(TablePath(command.table), command);
  return 0;
}

void Connection::Detach(int index) {
  reads_.clear();
  db_->Exec(QStringLiteral("DETACH DATABASE %1").arg(QuoteIdentifier(attached_[index])), QString());
  attached_.removeAt(index);
}

void Connection::Begin(const QStringList& tables) {
  RequireConnected();
  if (in_transaction_) throw Error(QStringLiteral("Es läuft bereits eine Transaktion."));
  QStringList names;
  for (const QString& t : tables) names << NormalizeTableName(t);
  Attach(names);
  db_->Exec(QStringLiteral("BEGIN IMMEDIATE"), QString());
  in_transaction_ = true;
}

void Connection::Commit() {
  if (!in_transaction_) return;
  in_transaction_ = false;
  try {
    db_->Exec(QStringLiteral("COMMIT"), QString());
  } catch (...) {
    sqlite3_exec(db_->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

void Connection::Rollback() {
  if (!in_transaction_) return;
  in_transaction_ = false;
  sqlite3_exec(db_->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace karvista::store
