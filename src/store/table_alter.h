#pragma once

#include <QString>

#include "store/schema.h"

namespace karvista::store {

// ALTER TABLE "t" ADD [COLUMN] "c" type / DROP [COLUMN] "c" / ALTER COLUMN "old" "new" type.
struct AlterCommand {
  enum Kind { kAdd, kDrop, kAlterColumn } kind = kAdd;
  QString table;   // normalised table name
  QString column;  // the column added, dropped or altered (old name)
  FieldDef field;  // the new column (kAdd, kAlterColumn)
};

bool IsAlterTable(const QString& sql);
AlterCommand ParseAlterTable(const QString& sql);  // throws on anything else
// Changes the structure of the table file; data of the other columns is kept.
void ApplyAlter(const QString& table_path, const AlterCommand& command);
// Parses "CHAR(25)", "integer", "logical", "blob", "memo", "smallint".
FieldDef ParseFieldType(const QString& name, const QString& type_text);

}  // namespace karvista::store
