#include "schema_signature.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <map>

#include "base/error.h"
#include "store/sqlite_db.h"

namespace karvista::store::testing {

namespace {

QString TypeText(const FieldDef& f) {
  switch (f.type) {
    case FieldType::kString:
      return QStringLiteral("char(%1)").arg(f.length);
    case FieldType::kInteger:
      return QStringLiteral("integer");
    case FieldType::kSmallInt:
      return QStringLiteral("smallint");
    case FieldType::kLogical:
      return QStringLiteral("logical");
    case FieldType::kAutoInc:
      return QStringLiteral("autoinc");
    case FieldType::kMemo:
      return QStringLiteral("memo");
    case FieldType::kBlob:
      return QStringLiteral("blob");
  }
  return QStringLiteral("?");
}

const QRegularExpression& CharType() {
  static const QRegularExpression re(QStringLiteral(R"(^char\s*\(\s*(\d+)\s*\)$)"),
                                     QRegularExpression::CaseInsensitiveOption);
  return re;
}

std::optional<FieldDef> ParseType(const QString& name, const QString& type) {
  const QRegularExpressionMatch m = CharType().match(type);
  if (m.hasMatch()) return FieldDef{name, FieldType::kString, m.captured(1).toInt()};
  static const std::map<QString, FieldType> kTypes{
      {QStringLiteral("integer"), FieldType::kInteger},
      {QStringLiteral("smallint"), FieldType::kSmallInt},
      {QStringLiteral("logical"), FieldType::kLogical},
      {QStringLiteral("autoinc"), FieldType::kAutoInc},
      {QStringLiteral("memo"), FieldType::kMemo},
      {QStringLiteral("blob"), FieldType::kBlob}};
  const auto it = kTypes.find(type);
  if (it == kTypes.end()) return std::nullopt;
  return FieldDef{name, it->second, 0};
}

// The declared SQL type of a stored column in the words of the fixtures. A type the engine
// would not write keeps its declaration, so that it shows in the differences.
QString TypeOnDisk(const QString& declared, bool key) {
  const QString t = declared.simplified().toUpper();
  if (key && t == QStringLiteral("INTEGER")) return QStringLiteral("autoinc");
  const QRegularExpressionMatch m = CharType().match(t);
  if (m.hasMatch()) return QStringLiteral("char(%1)").arg(m.captured(1).toInt());
  if (t == QStringLiteral("INTEGER")) return QStringLiteral("integer");
  if (t == QStringLiteral("SMALLINT")) return QStringLiteral("smallint");
  if (t == QStringLiteral("LOGICAL")) return QStringLiteral("logical");
  if (t == QStringLiteral("MEMO TEXT")) return QStringLiteral("memo");
  if (t == QStringLiteral("BLOB")) return QStringLiteral("blob");
  return QStringLiteral("declared \"%1\"").arg(declared);
}

QString Index(const QString& name, const QString& field) {
  return name + QStringLiteral(" on ") + field;
}

QStringList Query(Database& db, const QString& sql, int column) {
  QStringList out;
  Statement st(db.handle(), sql, sql);
  while (st.Step()) out << st.Column(column).toString();
  return out;
}

std::map<QString, const TableSignature*> ByName(const SchemaSignature& schema) {
  std::map<QString, const TableSignature*> out;
  for (const TableSignature& t : schema) out[t.name.toLower()] = &t;
  return out;
}

void CompareTables(const TableSignature& want, const QString& want_name, const TableSignature& got,
                   const QString& got_name, QStringList& out) {
  const QString table = QStringLiteral("table %1: ").arg(want.name);
  std::map<QString, const TableSignature::Field*> got_fields;
  for (const TableSignature::Field& f : got.fields) got_fields[f.name.toLower()] = &f;
  std::map<QString, bool> wanted;
  for (const TableSignature::Field& f : want.fields) {
    wanted[f.name.toLower()] = true;
    const auto it = got_fields.find(f.name.toLower());
    if (it == got_fields.end())
      out << table + QStringLiteral("field %1 (%2) only in %3").arg(f.name, f.type, want_name);
    else if (it->second->type != f.type)
      out << table + QStringLiteral("field %1 is %2 in %3 but %4 in %5")
                         .arg(f.name, it->second->type, got_name, f.type, want_name);
  }
  for (const TableSignature::Field& f : got.fields)
    if (!wanted.count(f.name.toLower()))
      out << table + QStringLiteral("field %1 (%2) only in %3").arg(f.name, f.type, got_name);
  for (const QString& i : want.indexes)
    if (!got.indexes.contains(i, Qt::CaseInsensitive))
      out << table + QStringLiteral("index %1 only in %2").arg(i, want_name);
  for (const QString& i : got.indexes)
    if (!want.indexes.contains(i, Qt::CaseInsensitive))
      out << table + QStringLiteral("index %1 only in %2").arg(i, got_name);
}

}  // namespace

SchemaSignature SignatureOf(const std::vector<TableDef>& tables) {
  SchemaSignature out;
  for (const TableDef& def : tables) {
    TableSignature t{def.name, {}, {}};
    for (const FieldDef& f : def.fields) t.fields.push_back({f.name, TypeText(f)});
    for (const IndexDef& i : def.indexes) t.indexes << Index(i.name, i.field);
    t.indexes.sort(Qt::CaseInsensitive);
    out.push_back(std::move(t));
  }
  return out;
}

SchemaSignature SignatureOnDisk(const QString& directory) {
  SchemaSignature out;
  const QStringList files =
      QDir(directory).entryList({QStringLiteral("*.adt")}, QDir::Files, QDir::Name);
  for (const QString& file : files) {
    const QString name = NormalizeTableName(file);
    if (name == QStringLiteral("ads_err")) continue;  // the engine's error log
    TableSignature t{name, {}, {}};
    try {
      Database db;
      db.OpenTable(QDir(directory).filePath(file), name);
      Statement info(db.handle(),
                     QStringLiteral("PRAGMA table_info(%1)").arg(QuoteIdentifier(name)), file);
      while (info.Step()) {
        const QString field = info.Column(1).toString();
        const bool key = info.Column(5).toInt() != 0;
        t.fields.push_back({field, TypeOnDisk(info.Column(2).toString(), key)});
        // The ID index is the table's key itself; SQLite lists no index for it.
        if (key) t.indexes << Index(field, field);
      }
      Statement list(db.handle(),
                     QStringLiteral("PRAGMA index_list(%1)").arg(QuoteIdentifier(name)), file);
      while (list.Step()) {
        const QString index = list.Column(1).toString();
        const QStringList on =
            Query(db, QStringLiteral("PRAGMA index_info(%1)").arg(QuoteIdentifier(index)), 2);
        t.indexes << Index(index, on.join(QLatin1Char(',')));
      }
    } catch (const Error& e) {
      ADD_FAILURE() << QDir(directory).filePath(file).toStdString() << ": "
                    << e.message().toStdString();
    }
    t.indexes.sort(Qt::CaseInsensitive);
    out.push_back(std::move(t));
  }
  return out;
}

QString SchemaFixturePath(int version) {
  return QStringLiteral(TEST_DATA_DIR "/schema/%1.txt").arg(version);
}

std::vector<int> SchemaFixtureVersions() {
  std::vector<int> out;
  for (const QString& f :
       QDir(QStringLiteral(TEST_DATA_DIR "/schema")).entryList({QStringLiteral("*.txt")})) {
    bool ok = false;
    const int v = QFileInfo(f).completeBaseName().toInt(&ok);
    if (ok) out.push_back(v);
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::optional<SchemaSignature> ReadSchemaFixture(int version) {
  QFile f(SchemaFixturePath(version));
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return std::nullopt;
  SchemaSignature out;
  int number = 0;
  while (!f.atEnd()) {
    const QString raw = QString::fromUtf8(f.readLine());
    ++number;
    const QString line = raw.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const bool indented = raw.startsWith(QLatin1Char(' '));
    if (!indented && words.size() == 2 && words[0] == QStringLiteral("table")) {
      out.push_back({words[1], {}, {}});
    } else if (indented && !out.empty() && words.size() == 4 &&
               words[0] == QStringLiteral("index") && words[2] == QStringLiteral("on")) {
      out.back().indexes << Index(words[1], words[3]);
    } else if (indented && !out.empty() && words.size() == 2 && ParseType(words[0], words[1])) {
      out.back().fields.push_back({words[0], words[1]});
    } else {
      ADD_FAILURE() << SchemaFixturePath(version).toStdString() << ":" << number
                    << ": neither \"table <name>\", \"  <field> <type>\" nor \"  index <name> on "
                       "<field>\": "
                    << line.toStdString();
      break;
    }
  }
  for (TableSignature& t : out) t.indexes.sort(Qt::CaseInsensitive);
  return out;
}

QString FormatSchemaFixture(int version, const SchemaSignature& schema) {
  QString out = QStringLiteral(
                    "# The tables of schema version %1: what every data directory holds once "
                    "its\n"
                    "# `Version` in Qel.dat is %1.\n")
                    .arg(version);
  out += QStringLiteral(
      "#\n"
      "# Frozen: never edit a fixture after its release. The upgrade tests build the table sets\n"
      "# of older releases from these files, run the upgrade chain over them and expect the\n"
      "# catalogue (src/store/schema.cpp) at the end; the fixture of kSchemaVersion must equal\n"
      "# the catalogue.\n"
      "#\n"
      "# A release that changes a table (a field or table added, dropped, retyped or resized, an\n"
      "# index changed):\n"
      "#   1. changes the catalogue and adds the upgrade step that brings the previous release's\n"
      "#      tables there (src/store/upgrade_steps.cpp), entered from the previous version\n"
      "#      (SchemaUpgrade::FirstStepFor);\n"
      "#   2. raises kSchemaVersion (src/store/schema.h);\n"
      "#   3. runs upgrade_tests: the schema fixture test then writes the catalogue's tables to\n"
      "#      build/tests/store/schema-<version>.txt; read it and check it in here as\n"
      "#      <version>.txt beside the older fixtures, which stay as they are.\n"
      "#\n"
      "# One block per table file <name>.adt: its fields in catalogue order with their types\n"
      "# (char(n), integer, smallint, logical, autoinc, memo, blob), then its indexes; the ID\n"
      "# index is the autoinc key itself. The comparison ignores order and letter case.\n");
  SchemaSignature sorted = schema;
  std::sort(sorted.begin(), sorted.end(), [](const TableSignature& a, const TableSignature& b) {
    return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
  });
  for (const TableSignature& t : sorted) {
    out += QStringLiteral("\ntable %1\n").arg(t.name);
    for (const TableSignature::Field& f : t.fields)
      out += QStringLiteral("  %1 %2\n").arg(f.name, f.type);
    for (const QString& i : t.indexes) out += QStringLiteral("  index %1\n").arg(i);
  }
  return out;
}

std::vector<TableDef> TablesOf(const SchemaSignature& schema) {
  std::vector<TableDef> out;
  for (const TableSignature& t : schema) {
    TableDef def;
    def.name = t.name;
    for (const TableSignature::Field& f : t.fields) {
      const std::optional<FieldDef> field = ParseType(f.name, f.type);
      EXPECT_TRUE(field) << t.name.toStdString() << "." << f.name.toStdString() << ": "
                         << f.type.toStdString();
      if (field) def.fields.push_back(*field);
    }
    for (const QString& i : t.indexes) {
      const QStringList words = i.split(QStringLiteral(" on "));
      if (words.size() == 2) def.indexes.push_back({words[0], words[1]});
    }
    out.push_back(std::move(def));
  }
  return out;
}

QStringList SchemaDifferences(const SchemaSignature& expected, const QString& expected_name,
                              const SchemaSignature& actual, const QString& actual_name) {
  QStringList out;
  const auto got = ByName(actual);
  const auto want = ByName(expected);
  for (const TableSignature& t : expected) {
    const auto it = got.find(t.name.toLower());
    if (it == got.end())
      out << QStringLiteral("table %1 only in %2").arg(t.name, expected_name);
    else
      CompareTables(t, expected_name, *it->second, actual_name, out);
  }
  for (const TableSignature& t : actual)
    if (!want.count(t.name.toLower()))
      out << QStringLiteral("table %1 only in %2").arg(t.name, actual_name);
  return out;
}

}  // namespace karvista::store::testing
