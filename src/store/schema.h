#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace karvista::store {

// SchemaVersion: `Version` of `Allgemein`, and the release the tables are brought to.
inline constexpr int kSchemaVersion = 3080;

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

// What the record rules, the generator and the transfer do with a table. A table has
// any number of roles; the rules read them here instead of keeping lists of their own.
enum TableRole : unsigned {
  kNoRole = 0,
  // Its records carry `dirty`: a post marks the record for upload, and marking or clearing
  // the whole site touches the table. Tables without it are never dirtied.
  kUploaded = 1u << 0,
  // Deleting a record takes its pictures and files along and marks the later records dirty.
  kCascaded = 1u << 1,
  kVehicleTable = 1u << 2,   // the offers of one vehicle group
  kFreePage = 1u << 3,       // the free pages top1..top14 and the protected page tops1
  kPictureTable = 1u << 4,   // the further pictures of a master record (`w...`)
  kDocumentTable = 1u << 5,  // the files of a free page (`d...`)
  // Kept in the template set and distributed to the branches, never opened with a branch.
  kNotOpened = 1u << 6,
};

struct TableDef {
  QString name;  // file base name, lower case: "neu" for neu.adt
  TableKind kind = TableKind::kList;
  QString master;  // for detail tables: the master table
  std::vector<FieldDef> fields;
  std::vector<IndexDef> indexes;
  unsigned roles = kNoRole;
  QString object_name;  // the data module's name of the table object: "TableNeu"

  const FieldDef* Field(const QString& field_name) const;  // case-insensitive
  QString FileName() const { return name + QStringLiteral(".adt"); }
  bool Is(TableRole role) const { return (roles & role) != 0; }
};

// Every table of a branch's table set (masters before their detail tables).
const std::vector<TableDef>& SiteTables();
// The definition of a table by name ("neu", "NEU", "neu.adt"); nullptr when unknown.
const TableDef* FindTableDef(const QString& name);
// The definition by the data module's object name ("TableNeu", case-insensitive).
const TableDef* FindTableDefByObject(const QString& object_name);
// The picture table ("wneu") and the document table ("dtop3") of a master table; nullptr
// when it has none.
const TableDef* PictureTableOf(const QString& master);
const TableDef* DocumentTableOf(const QString& master);
// The tables with a role, in catalogue order.
std::vector<const TableDef*> TablesWith(TableRole role);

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
