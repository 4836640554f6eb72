#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "base/release.h"

namespace karvista::store {

// SchemaVersion: `Version` of `Allgemein`, and the release the tables are brought to.
inline constexpr int kSchemaVersion = base::kReleaseNumber;

enum class FieldType {
  kString,    // fixed-length character field, CHAR(n)
  kInteger,   // 32-bit integer
  kSmallInt,  // small integer (picture sizes)
  kLogical,   // boolean, stored as 0/1
  kAutoInc,   // auto-increment key, assigned on post
  kMemo,      // long text (rich text)
  kBlob,      // bytes (pictures, documents)
};

struct FieldDef {
  QString name;
  FieldType type = FieldType::kString;
  int length = 0;  // characters, for kString only
};

struct IndexDef {
  QString name;   // "ID", "MIDKey"
  QString field;  // the field it orders by
};

enum class TableKind { kSingle, kList, kDetail };

struct TableDef {
  QString name;  // file base name, lower case: "neu" for neu.adt
  TableKind kind = TableKind::kList;
  QString master;  // for detail tables: the master table
  std::vector<FieldDef> fields;
  std::vector<IndexDef> indexes;

  const FieldDef* Field(const QString& field_name) const;  // case-insensitive
  QString FileName() const { return name + QStringLiteral(".adt"); }
};

// Every table of a branch's table set (masters before their detail tables).
const std::vector<TableDef>& SiteTables();
// The definition of a table by name ("neu", "NEU", "neu.adt"); nullptr when unknown.
const TableDef* FindTableDef(const QString& name);

// "neu.adt", "NEU" -> "neu".
QString NormalizeTableName(const QString& name);

// The SQL column type for a field, as stored in the table file.
QString SqlColumnType(const FieldDef& field);
// Double-quoted SQL identifier ("Bild-Pfad" needs it).
QString QuoteIdentifier(const QString& name);
// CREATE TABLE / CREATE INDEX / trigger statements that build the table in an empty file.
QStringList CreateTableStatements(const TableDef& def);
// Statements that (re)create the triggers which cut strings to their declared length.
QStringList LengthTriggerStatements(const QString& table, const std::vector<FieldDef>& fields);

// The name of the collation every text column uses.
inline const char kGermanCollation[] = "ANSI:de_DE";

}  // namespace karvista::store
