#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "store/schema.h"

namespace karvista::store::testing {

// What a data directory holds of one table, as far as the table engine reads it: the
// fields with name and type, and the indexes. The type is the text the schema fixtures
// use: "char(n)", "integer", "smallint", "logical", "autoinc", "memo", "blob".
struct TableSignature {
  struct Field {
    QString name;
    QString type;
  };
  QString name;  // file base name, lower case
  std::vector<Field> fields;
  QStringList indexes;  // "MIDKey on MID"; the autoinc key counts as "ID on ID"
};
using SchemaSignature = std::vector<TableSignature>;

// The signature of catalogue tables (SiteTables(), or a table set built for a test).
SchemaSignature SignatureOf(const std::vector<TableDef>& tables);

// The signature read back from the table files of a data directory: every *.adt but the
// engine's ads_err.adt, through PRAGMA table_info and index_list.
SchemaSignature SignatureOnDisk(const QString& directory);

// tests/fixtures/schema/<version>.txt, the frozen schema of a release.
QString SchemaFixturePath(int version);
// The versions of every schema fixture checked in, ascending.
std::vector<int> SchemaFixtureVersions();
// Reads a fixture; nullopt when the file is missing. A malformed line fails the test with its
// line number and yields what was read up to there.
std::optional<SchemaSignature> ReadSchemaFixture(int version);
// The fixture text of a schema version, its explaining header included.
QString FormatSchemaFixture(int version, const SchemaSignature& schema);

// Table definitions for Database::CreateTable from a signature (kind and master are not
// part of a file and stay at their defaults).
std::vector<TableDef> TablesOf(const SchemaSignature& schema);

// One line per difference, naming the table, the field and the side that has it ("table
// neu: field Ausstattung (char(255)) only in the catalogue"); empty when both agree. Fields
// and tables compare by name regardless of letter case and order.
QStringList SchemaDifferences(const SchemaSignature& expected, const QString& expected_name,
                              const SchemaSignature& actual, const QString& actual_name);

}  // namespace karvista::store::testing
