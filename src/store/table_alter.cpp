#include "store/table_alter.h"

#include <sqlite3.h>

#include "base/error.h"
#include "store/sql_lexer.h"
#include "store/sqlite_db.h"
#include "store/table_lock.h"

namespace karvista::store {

namespace {

Error BadAlter(const QString& sql) {
  return Error(
      QStringLiteral("Die Anweisung „%1“ ist kein gültiges ALTER TABLE.").arg(sql.simplified()));
}

bool IsWord(const SqlToken& t, const char* word) {
  return t.kind == SqlToken::kIdentifier &&
         t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool IsName(const SqlToken& t) {
  return t.kind == SqlToken::kIdentifier || t.kind == SqlToken::kQuotedIdentifier;
}

// Reads "word [ ( n ) ]" from tokens[i...]; the rest must be empty or ';'.
QString TypeText(const std::vector<SqlToken>& t, size_t i, const QString& sql) {
  if (i >= t.size() || t[i].kind != SqlToken::kIdentifier) throw BadAlter(sql);
  QString type = t[i].text;
  ++i;
  if (i < t.size() && t[i].text == QStringLiteral("(")) {
    if (i + 2 >= t.size() || t[i + 1].kind != SqlToken::kNumber ||
        t[i + 2].text != QStringLiteral(")"))
      throw BadAlter(sql);
    type += QStringLiteral("(%1)").arg(t[i + 1].text);
    i += 3;
  }
  if (i < t.size() && t[i].text == QStringLiteral(";")) ++i;
  if (i != t.size()) throw BadAlter(sql);
  return type;
}

struct IndexInfo {
  QString name;
  QString column;
};

std::vector<IndexInfo> Indexes(sqlite3* db, const QString& table) {
  std::vector<IndexInfo> out;
  Statement list(db,
                 QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND "
                                "tbl_name = ?1 AND sql IS NOT NULL"),
                 TableError(table, QString()));
  list.Bind(1, table);
  while (list.Step()) out.push_back({list.Column(0).toString(), QString()});
  for (IndexInfo& i : out) {
    Statement info(db, QStringLiteral("PRAGMA index_info(%1)").arg(QuoteIdentifier(i.name)),
                   TableError(table, QString()));
    if (info.Step()) i.column = info.Column(2).toString();
  }
  return out;
}

}  // namespace

bool IsAlterTable(const QString& sql) {
  const std::vector<SqlToken> t = Tokenize(sql.left(64));
  return t.size() >= 2 && IsWord(t[0], "ALTER") && IsWord(t[1], "TABLE");
}

FieldDef ParseFieldType(const QString& name, const QString& type_text) {
  const QString type = type_text.trimmed().toLower();
  FieldDef f{name, FieldType::kString, 0};
  if (type.startsWith(QStringLiteral("char(")) || type.startsWith(QStringLiteral("varchar("))) {
    f.length = type.mid(type.indexOf(QLatin1Char('(')) + 1).chopped(1).toInt();
    if (f.length <= 0) throw Error(QStringLiteral("Ungültige Feldlänge: %1").arg(type_text));
  } else if (type == QStringLiteral("char")) {
    f.length = 1;
  } else if (type == QStringLiteral("integer") || type == QStringLiteral("int")) {
    f.type = FieldType::kInteger;
  } else if (type == QStringLiteral("smallint") || type == QStringLiteral("short")) {
    f.type = FieldType::kSmallInt;
  } else if (type == QStringLiteral("logical") || type == QStringLiteral("boolean")) {
    f.type = FieldType::kLogical;
  } else if (type == QStringLiteral("blob") || type == QStringLiteral("binary")) {
    f.type = FieldType::kBlob;
  } else if (type == QStringLiteral("memo")) {
    f.type = FieldType::kMemo;
  } else {
    throw Error(QStringLiteral("Unbekannter Feldtyp: %1").arg(type_text));
  }
  return f;
}

AlterCommand ParseAlterTable(const QString& sql) {
  const std::vector<SqlToken> t = Tokenize(sql);
  if (t.size() < 5 || !IsWord(t[0], "ALTER") || !IsWord(t[1], "TABLE") || !IsName(t[2]))
    throw BadAlter(sql);
  AlterCommand c;
  c.table = NormalizeTableName(t[2].text);
  size_t i = 3;
  if (IsWord(t[i], "ADD")) {
    c.kind = AlterCommand::kAdd;
    ++i;
    if (i < t.size() && IsWord(t[i], "COLUMN") && i + 1 < t.size() && IsName(t[i + 1]) &&
        !(i + 2 < t.size() && t[i + 2].text == QStringLiteral("(")))
      ++i;
    if (i >= t.size() || !IsName(t[i])) throw BadAlter(sql);
    c.column = t[i].text;
    c.field = ParseFieldType(c.column, TypeText(t, i + 1, sql));
  } else if (IsWord(t[i], "DROP")) {
    c.kind = AlterCommand::kDrop;
    ++i;
    if (i + 1 < t.size() && IsWord(t[i], "COLUMN") && IsName(t[i + 1])) ++i;
    if (i >= t.size() || !IsName(t[i])) throw BadAlter(sql);
    c.column = t[i].text;
    ++i;
    if (i < t.size() && t[i].text == QStringLiteral(";")) ++i;
    if (i != t.size()) throw BadAlter(sql);
  } else if (IsWord(t[i], "ALTER")) {
    c.kind = AlterCommand::kAlterColumn;
    ++i;
    if (i < t.size() && IsWord(t[i], "COLUMN")) ++i;
    if (i + 1 >= t.size() || !IsName(t[i]) || !IsName(t[i + 1])) throw BadAlter(sql);
    c.column = t[i].text;
    c.field = ParseFieldType(t[i + 1].text, TypeText(t, i + 2, sql));
  } else {
    throw BadAlter(sql);
  }
  return c;
}

void ApplyAlter(const QString& table_path, const AlterCommand& c) {
  TableLock lock;
  if (!lock.TryLock(table_path, true))
    throw Error(TableError(c.table, QStringLiteral("Die Tabelle ist geöffnet; ihr Aufbau kann "
                                                   "jetzt nicht geändert werden.")));
  Database db;
  db.OpenTable(table_path, c.table);
  sqlite3* h = db.handle();
  const QString ctx = TableError(c.table, QString());
  // The table keeps its stored name's spelling.
  QString table = c.table;
  {
    Statement st(
        h,
        QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE"),
        ctx);
    st.Bind(1, c.table);
    if (st.Step()) table = st.Column(0).toString();
  }
  std::vector<FieldDef> fields = StoredFields(h, QStringLiteral("main"), table);
  auto find = [&](const QString& name) {
    for (size_t i = 0; i < fields.size(); ++i)
      if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
  };
  const QString qt = QuoteIdentifier(table);
  db.Exec(QStringLiteral("BEGIN IMMEDIATE"), ctx);
  try {
    switch (c.kind) {
      case AlterCommand::kAdd:
        if (find(c.column) >= 0)
          throw Error(TableError(
              c.table, QStringLiteral("Das Feld „%1“ ist bereits vorhanden.").arg(c.column)));
        db.Exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                    .arg(qt, QuoteIdentifier(c.field.name), SqlColumnType(c.field)),
                ctx);
        fields.push_back(c.field);
        break;
      case AlterCommand::kDrop: {
        const int at = find(c.column);
        if (at < 0)
          throw Error(TableError(
              c.table, QStringLiteral("Das Feld „%1“ ist nicht vorhanden.").arg(c.column)));
        for (const QString& s : LengthTriggerStatements(table, {})) db.Exec(s, ctx);
        for (const IndexInfo& i : Indexes(h, table))
          if (i.column.compare(c.column, Qt::CaseInsensitive) == 0)
            db.Exec(QStringLiteral("DROP INDEX %1").arg(QuoteIdentifier(i.name)), ctx);
        db.Exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2")
                    .arg(qt, QuoteIdentifier(fields[at].name)),
                ctx);
        fields.erase(fields.begin() + at);
        break;
      }
      case AlterCommand::kAlterColumn: {
        const int at = find(c.column);
        if (at < 0)
          throw Error(TableError(
              c.table, QStringLiteral("Das Feld „%1“ ist nicht vorhanden.").arg(c.column)));
        if (find(c.field.name) >= 0 && find(c.field.name) != at)
          throw Error(TableError(
              c.table, QStringLiteral("Das Feld „%1“ ist bereits vorhanden.").arg(c.field.name)));
        const std::vector<IndexInfo> indexes = Indexes(h, table);
        qint64 sequence = -1;
        bool has_sequence = false;
        {
          Statement probe(
              h, QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'sqlite_sequence'"), ctx);
          has_sequence = probe.Step();
        }
        if (has_sequence) {
          Statement seq(h, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?1"),
                        QString());
          seq.Bind(1, table);
          if (seq.Step()) sequence = seq.Column(0).toLongLong();
        }
        // SQLite cannot retype a column: the table is rebuilt with the new column in the old
        // place and every record copied over.
        std::vector<FieldDef> next = fields;
        next[at] = c.field;
        QStringList cols, targets, sources;
        for (size_t i = 0; i < next.size(); ++i) {
          cols << QuoteIdentifier(next[i].name) + QLatin1Char(' ') + SqlColumnType(next[i]);
          targets << QuoteIdentifier(next[i].name);
          QString src = QuoteIdentifier(fields[i].name);
          if (static_cast<int>(i) == at) {
            switch (next[i].type) {
              case FieldType::kString:
                src =
                    QStringLiteral("substr(CAST(%1 AS TEXT), 1, %2)").arg(src).arg(next[i].length);
                break;
              case FieldType::kMemo:
                src = QStringLiteral("CAST(%1 AS TEXT)").arg(src);
                break;
              case FieldType::kInteger:
              case FieldType::kSmallInt:
              case FieldType::kAutoInc:
              case FieldType::kLogical:
                src = QStringLiteral("CASE WHEN %1 IS NULL THEN NULL ELSE CAST(%1 AS INTEGER) END")
                          .arg(src);
                break;
              case FieldType::kBlob:
                break;
            }
          }
          sources << src;
        }
        for (const QString& s : LengthTriggerStatements(table, {})) db.Exec(s, ctx);
        db.Exec(
            QStringLiteral("CREATE TABLE \"kv_rebuild\" (%1)").arg(cols.join(QStringLiteral(", "))),
            ctx);
        db.Exec(
            QStringLiteral("INSERT INTO \"kv_rebuild\" (%1) SELECT %2 FROM %3 ORDER BY rowid")
                .arg(targets.join(QStringLiteral(", ")), sources.join(QStringLiteral(", ")), qt),
            ctx);
        db.Exec(QStringLiteral("DROP TABLE %1").arg(qt), ctx);
        db.Exec(QStringLiteral("ALTER TABLE \"kv_rebuild\" RENAME TO %1").arg(qt), ctx);
        if (sequence >= 0) {
          Statement seq(
              h, QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?1) WHERE name = ?2"),
              ctx);
          seq.Bind(1, sequence);
          seq.Bind(2, table);
          seq.Step();
        }
        for (const IndexInfo& i : indexes) {
          QString column = i.column;
          if (column.compare(c.column, Qt::CaseInsensitive) == 0) column = c.field.name;
          db.Exec(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                      .arg(QuoteIdentifier(i.name), qt, QuoteIdentifier(column)),
                  ctx);
        }
        fields = next;
        break;
      }
    }
    for (const QString& s : LengthTriggerStatements(table, fields)) db.Exec(s, ctx);
    db.Exec(QStringLiteral("COMMIT"), ctx);
  } catch (...) {
    sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

}  // namespace karvista::store
