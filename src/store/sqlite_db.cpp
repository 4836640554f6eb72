#include "store/sqlite_db.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <mutex>

#include "base/error.h"
#include "store/collation.h"

namespace karvista::store {

QString TableError(const QString& table, const QString& what) {
  return QStringLiteral("Tabelle „%1“ (%1.adt): %2").arg(table, what);
}

namespace {

// "Tabelle „neu“ (neu.adt): " already ends in its colon; one more would stand twice.
QString WithContext(const QString& context, const QString& message) {
  if (context.isEmpty()) return message;
  if (context.endsWith(QStringLiteral(": "))) return context + message;
  return context + QStringLiteral(": ") + message;
}

// Before the engine's first connection. Its memory statistics take one lock for the whole
// process at every allocation, which the threads reading pictures beside each other then
// wait for; nothing here reads those statistics.
int OpenEngine(const char* path, sqlite3** db, int flags) {
  static std::once_flag once;
  std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
  return sqlite3_open_v2(path, db, flags, nullptr);
}

}  // namespace

QString EngineText(sqlite3* db) {
  const int code = sqlite3_extended_errcode(db) & 0xff;
  const QString raw = QString::fromUtf8(sqlite3_errmsg(db));
  switch (code) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return QStringLiteral(
          "Die Tabelle wird gerade von einem anderen Vorgang benutzt. Bitte "
          "versuchen Sie es später noch einmal.");
    case SQLITE_NOTADB:
      return QStringLiteral("Die Datei ist keine Tabelle.");
    case SQLITE_CORRUPT:
      return QStringLiteral("Die Tabellendatei ist beschädigt.");
    case SQLITE_FULL:
      return QStringLiteral("Der Datenträger ist voll.");
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
      return QStringLiteral("Die Datei kann nicht geöffnet oder beschrieben werden.");
    case SQLITE_CONSTRAINT:
      return QStringLiteral("Der Datensatz verletzt eine Schlüsselbedingung (%1).").arg(raw);
    case SQLITE_NOMEM:
      return QStringLiteral("Es ist nicht genug Arbeitsspeicher frei.");
    case SQLITE_IOERR:
      return QStringLiteral("Die Tabellendatei lässt sich nicht lesen oder schreiben (%1).")
          .arg(raw);
    default:
      // The engine's own words stay as a detail for the support.
      if (raw.startsWith(QStringLiteral("no such table")))
        return QStringLiteral("Die Tabelle fehlt in der Tabellendatei (%1).").arg(raw);
      if (raw.startsWith(QStringLiteral("no such column")))
        return QStringLiteral(
                   "Der Tabelle fehlt ein Feld; sie stammt wohl aus einer älteren "
                   "Version von Karvista (%1).")
            .arg(raw);
      return QStringLiteral("Fehler der Datenbank (%1).").arg(raw);
  }
}

Statement::Statement(sqlite3* db, const QString& sql, const QString& context)
    : db_(db), context_(context) {
  const QByteArray utf8 = sql.toUtf8();
  if (sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()), &stmt_, nullptr) !=
      SQLITE_OK) {
    const QString message = EngineText(db);
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    throw Error(WithContext(context, message));
  }
}

Statement::Statement(Statement&& other) noexcept
    : db_(other.db_), stmt_(other.stmt_), context_(other.context_) {
  other.stmt_ = nullptr;
}

Statement::~Statement() {
  if (stmt_) sqlite3_finalize(stmt_);
}

void Statement::Bind(int index, const QVariant& v) {
  int rc;
  if (!v.isValid() || v.isNull()) {
    rc = sqlite3_bind_null(stmt_, index);
  } else {
    switch (v.typeId()) {
      case QMetaType::Bool:
        rc = sqlite3_bind_int(stmt_, index, v.toBool() ? 1 : 0);
        break;
      case QMetaType::Int:
      case QMetaType::UInt:
      case QMetaType::LongLong:
      case QMetaType::ULongLong:
      case QMetaType::Short:
      case QMetaType::UShort:
      case QMetaType::Long:
      case QMetaType::ULong:
        rc = sqlite3_bind_int64(stmt_, index, v.toLongLong());
        break;
      case QMetaType::Double:
      case QMetaType::Float:
        rc = sqlite3_bind_double(stmt_, index, v.toDouble());
        break;
      case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        rc = sqlite3_bind_blob64(stmt_, index, b.constData(), b.size(), SQLITE_TRANSIENT);
        break;
      }
      default: {
        const QByteArray s = v.toString().toUtf8();
        rc = sqlite3_bind_text64(stmt_, index, s.constData(), s.size(), SQLITE_TRANSIENT,
                                 SQLITE_UTF8);
      }
    }
  }
  if (rc != SQLITE_OK) throw Error(WithContext(context_, EngineText(db_)));
}

void Statement::BindNamed(const Params& params) {
  const int n = sqlite3_bind_parameter_count(stmt_);
  for (int i = 1; i <= n; ++i) {
    const char* raw = sqlite3_bind_parameter_name(stmt_, i);
    if (!raw) throw Error(QStringLiteral("Die Anweisung enthält einen Parameter ohne Namen."));
    const QString name = QString::fromUtf8(raw + 1);  // skip ':' / '@' / '$'
    auto it = params.constFind(name);
    if (it == params.constEnd()) {
      // Parameter names are matched like field names: without regard to case.
      for (auto j = params.constBegin(); j != params.constEnd(); ++j)
        if (j.key().compare(name, Qt::CaseInsensitive) == 0) it = j;
    }
    if (it == params.constEnd())
      throw Error(QStringLiteral("Für den Parameter „:%1“ wurde kein Wert übergeben.").arg(name));
    Bind(i, it.value());
  }
}

bool Statement::Step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  const QString message = EngineText(db_);
  sqlite3_reset(stmt_);
  throw Error(WithContext(context_, message));
}

void Statement::Reset() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

int Statement::ColumnCount() const { return sqlite3_column_count(stmt_); }

QString Statement::ColumnName(int i) const {
  return QString::fromUtf8(sqlite3_column_name(stmt_, i));
}

QVariant Statement::Column(int i) const {
  switch (sqlite3_column_type(stmt_, i)) {
    case SQLITE_INTEGER:
      return QVariant(static_cast<qint64>(sqlite3_column_int64(stmt_, i)));
    case SQLITE_FLOAT:
      return QVariant(sqlite3_column_double(stmt_, i));
    case SQLITE_TEXT:
      return QVariant(
          QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i)),
                            sqlite3_column_bytes(stmt_, i)));
    case SQLITE_BLOB: {
      const void* p = sqlite3_column_blob(stmt_, i);
      return QVariant(QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(stmt_, i)));
    }
    default:
      return QVariant();
  }
}

bool Statement::ReadOnly() const { return sqlite3_stmt_readonly(stmt_) != 0; }

namespace {

// Every handle gets the German collation, and a double-quoted name that does not exist
// is an error instead of SQLite's fallback to a string, so a misspelt field in a
// statement can never turn silently into a text value.
void ConfigureHandle(sqlite3* db) {
  RegisterGermanCollation(db);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
}

}  // namespace

Database::~Database() { Close(); }

void Database::Close() {
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

void Database::OpenMemory() {
  Close();
  if (OpenEngine(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) != SQLITE_OK) {
    Close();
    throw Error(QStringLiteral("Die Datenbank konnte nicht gestartet werden."));
  }
  ConfigureHandle(db_);
  sqlite3_busy_timeout(db_, 2000);
}

bool Database::OpenEngineFile(const QString& path) {
  Close();
  if (OpenEngine(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) !=
      SQLITE_OK) {
    Close();
    return false;
  }
  ConfigureHandle(db_);
  sqlite3_busy_timeout(db_, 2000);
  return true;
}

void Database::OpenTable(const QString& path, const QString& table) {
  Close();
  const QFileInfo info(path);
  if (!info.exists())
    throw Error(TableError(
        table,
        QStringLiteral("Die Tabellendatei fehlt im Verzeichnis %1.").arg(info.absolutePath())));
  if (!info.isFile())
    throw Error(TableError(table, QStringLiteral("%1 ist keine Datei.").arg(path)));
  // Never create: a missing file must stay missing.
  if (OpenEngine(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE) != SQLITE_OK) {
    const QString message = db_ ? EngineText(db_) : QString();
    Close();
    throw Error(TableError(table, message));
  }
  ConfigureHandle(db_);
  sqlite3_busy_timeout(db_, 2000);
  sqlite3_stmt* stmt = nullptr;
  const int rc = sqlite3_prepare_v2(
      db_, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE",
      -1, &stmt, nullptr);
  bool found = false;
  QString failure;
  if (rc == SQLITE_OK) {
    const QByteArray name = table.toUtf8();
    sqlite3_bind_text(stmt, 1, name.constData(), -1, SQLITE_TRANSIENT);
    const int step = sqlite3_step(stmt);
    if (step == SQLITE_ROW)
      found = sqlite3_column_int(stmt, 0) > 0;
    else
      failure = EngineText(db_);
  } else {
    failure = EngineText(db_);
  }
  sqlite3_finalize(stmt);
  if (!failure.isEmpty()) {
    Close();
    throw Error(
        TableError(table, failure == QStringLiteral("Die Datei ist keine Tabelle.")
                              ? QStringLiteral("Die Datei ist keine Tabelle oder beschädigt.")
                              : failure));
  }
  if (!found) {
    Close();
    throw Error(TableError(table, QStringLiteral("Die Datei enthält die Tabelle nicht.")));
  }
}

void Database::CreateTable(const QString& path, const TableDef& def) {
  Close();
  if (QFileInfo::exists(path))
    throw Error(TableError(def.name, QStringLiteral("Die Tabellendatei ist bereits vorhanden.")));
  if (OpenEngine(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) !=
      SQLITE_OK) {
    const QString message = db_ ? EngineText(db_) : QString();
    Close();
    throw Error(TableError(def.name, message));
  }
  ConfigureHandle(db_);
  Exec(QStringLiteral("BEGIN"), TableError(def.name, QString()));
  try {
    for (const QString& s : CreateTableStatements(def)) Exec(s, TableError(def.name, QString()));
    Exec(QStringLiteral("COMMIT"), TableError(def.name, QString()));
  } catch (...) {
    Close();
    QFile::remove(path);
    throw;
  }
}

void Database::Exec(const QString& sql, const QString& context) {
  char* err = nullptr;
  if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
    sqlite3_free(err);
    throw Error(context + EngineText(db_));
  }
}

std::vector<FieldDef> StoredFields(sqlite3* db, const QString& schema, const QString& table) {
  std::vector<FieldDef> out;
  Statement st(db,
               QStringLiteral("PRAGMA %1.table_info(%2)")
                   .arg(QuoteIdentifier(schema), QuoteIdentifier(table)),
               TableError(table, QString()));
  while (st.Step()) {
    FieldDef f;
    f.name = st.Column(1).toString();
    const QString type = st.Column(2).toString().toUpper();
    const bool pk = st.Column(5).toInt() != 0;
    if (type.startsWith(QStringLiteral("CHAR")) || type.startsWith(QStringLiteral("VARCHAR"))) {
      f.type = FieldType::kString;
      const int open = type.indexOf(QLatin1Char('('));
      const int close = type.indexOf(QLatin1Char(')'));
      f.length = open > 0 && close > open ? type.mid(open + 1, close - open - 1).toInt() : 255;
    } else if (type.startsWith(QStringLiteral("INTEGER")) && pk) {
      f.type = FieldType::kAutoInc;
    } else if (type.startsWith(QStringLiteral("INT"))) {
      f.type = FieldType::kInteger;
    } else if (type.startsWith(QStringLiteral("SMALLINT"))) {
      f.type = FieldType::kSmallInt;
    } else if (type.startsWith(QStringLiteral("LOGICAL")) ||
               type.startsWith(QStringLiteral("BOOL"))) {
      f.type = FieldType::kLogical;
    } else if (type.startsWith(QStringLiteral("BLOB")) || type.isEmpty()) {
      f.type = FieldType::kBlob;
    } else {
      f.type = FieldType::kMemo;
    }
    out.push_back(f);
  }
  return out;
}

}  // namespace karvista::store
