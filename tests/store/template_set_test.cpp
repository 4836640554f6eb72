#include "store/template_set.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <cmath>

#include "base/error.h"
#include "store/connection.h"
#include "store/record_set.h"
#include "store/schema.h"
#include "store/table_files.h"
#include "support/temp_dir.h"

namespace karvista::store {
namespace {

double Luminance(const QString& colour) {
  auto channel = [&](int at) {
    const double c = colour.mid(at, 2).toInt(nullptr, 16) / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(1) + 0.7152 * channel(3) + 0.0722 * channel(5);
}

double Contrast(const QString& a, const QString& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The tab name of a menu entry: blanks and hyphens removed, "ä" as "ae", "Tab" appended.
QString TabName(QString org) {
  org.remove(QLatin1Char(' '))
      .remove(QLatin1Char('-'))
      .replace(QString::fromUtf8("ä"), QStringLiteral("ae"));
  return org + QStringLiteral("Tab");
}

class TemplateSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateTemplateTableSet(dir_.path());
    connection_.SetPath(dir_.path());
    connection_.Connect();
  }
  karvista::testing::TempDir dir_;
  Connection connection_;
};

TEST_F(TemplateSetTest, EveryTableHasEveryFieldInStoredOrder) {
  for (const TableDef& def : SiteTables()) {
    RecordSet t(connection_, def.FileName());
    t.Open();
    ASSERT_EQ(t.fields().size(), def.fields.size()) << def.name.toStdString();
    for (size_t i = 0; i < def.fields.size(); ++i) {
      EXPECT_EQ(t.fields()[i].name, def.fields[i].name) << def.name.toStdString();
      EXPECT_EQ(t.fields()[i].type, def.fields[i].type) << def.fields[i].name.toStdString();
      EXPECT_EQ(t.fields()[i].length, def.fields[i].length) << def.fields[i].name.toStdString();
    }
    if (def.kind == TableKind::kSingle) {
      EXPECT_EQ(t.RecordCount(), 1) << def.name.toStdString();
    }
    if (def.kind == TableKind::kDetail) {
      t.Close();
      t.SetIndexName(QStringLiteral("MIDKEY"));
      t.Open();
    }
  }
  EXPECT_EQ(SiteTables().size(), 85u);
  EXPECT_EQ(CreateTemplateTableSet(dir_.path()), QStringList());  // complete: nothing to do
}

TEST_F(TemplateSetTest, ListTablesStartEmptyAndSamplesAreThere) {
  for (const char* list :
       {"neu", "wneu", "home", "top1", "dtop1", "team", "key", "betreff", "tops1key"})
    EXPECT_EQ(connection_.Query(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(list)))
                  .at(0)
                  .At(0)
                  .toInt(),
              0)
        << list;
  const Row a = connection_.Query(QStringLiteral("SELECT ds, Firma FROM allgemein")).at(0);
  EXPECT_TRUE(a.String(QStringLiteral("ds")).contains(QString::fromUtf8(kSamplePrivacyMarker)));
  const QString mail = connection_.Query(QStringLiteral("SELECT Email FROM kontakt"))
                           .at(0)
                           .String(QStringLiteral("Email"));
  EXPECT_TRUE(SampleContactAddresses().contains(mail));
  EXPECT_TRUE(mail.startsWith(QStringLiteral("info@")));
}

TEST_F(TemplateSetTest, MenuHasEveryPageAndLinkRow) {
  QSet<int> numbers;
  for (const Row& r : connection_.Query(QStringLiteral("SELECT nr, Org, typ, aktiv FROM menu"))) {
    const int nr = static_cast<int>(r.Int(QStringLiteral("nr")));
    EXPECT_FALSE(numbers.contains(nr)) << nr;
    numbers.insert(nr);
    const int typ = static_cast<int>(r.Int(QStringLiteral("typ")));
    if ((nr >= 24 && nr <= 33) || (nr >= 44 && nr <= 47)) {
      EXPECT_EQ(typ, 3) << nr;
    }
    if (typ != 0) {
      EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z0-9]+Tab$"))
                      .match(TabName(r.String(QStringLiteral("Org"))))
                      .hasMatch())
          << nr;
    }
  }
  for (int nr = 0; nr <= 47; ++nr) EXPECT_TRUE(numbers.contains(nr)) << nr;
  EXPECT_EQ(connection_.Query(QStringLiteral("SELECT count(*) FROM menu WHERE typ = 0"))
                .at(0)
                .At(0)
                .toInt(),
            6);
  EXPECT_EQ(TabName(connection_.Query(QStringLiteral("SELECT Org FROM menu WHERE nr = 1"))
                        .at(0)
                        .String(QStringLiteral("Org"))),
            QStringLiteral("AnfahrtsskizzeTab"));
}

TEST_F(TemplateSetTest, LayoutAndPresetsAreCompleteAndLegible) {
  const QStringList pairs = {QStringLiteral("FarbeTitelText/FarbeTitelHinter"),
                             QStringLiteral("FarbeTitelHervor/FarbeTitelHinter"),
                             QStringLiteral("FarbeTitel2/FarbeTitelHinter"),
                             QStringLiteral("FarbeMenuText/FarbeMenu"),
                             QStringLiteral("FarbeMenuTextMaus/FarbeMenuMaus"),
                             QStringLiteral("FarbeMenuTextAktuell/FarbeMenuAktuell"),
                             QStringLiteral("FarbeMenuText2/FarbeMenu2"),
                             QStringLiteral("FarbeMenuTextMaus2/FarbeMenuMaus2"),
                             QStringLiteral("FarbeMitteText/FarbeMitteHinter"),
                             QStringLiteral("FarbeHervorText/FarbeMitteHinter"),
                             QStringLiteral("FooterTextFarbe/FooterFarbe"),
                             QStringLiteral("InfoboxLTextFarbe/InfoboxLHinterFarbe"),
                             QStringLiteral("InfoboxLTitelFarbe/InfoboxLTitelHinterFarbe"),
                             QStringLiteral("InfoboxRTextFarbe/InfoboxRHinterFarbe"),
                             QStringLiteral("InfoboxRTitelFarbe/InfoboxRTitelHinterFarbe"),
                             QStringLiteral("HeaderFontFarbe/HeaderBalkenFarbe")};
  const QRegularExpression colour(QStringLiteral("^#[0-9a-f]{6}$"));
  QSet<QString> schemes;
  for (const char* table : {"lay", "presets"}) {
    const TableDef* def = FindTableDef(QString::fromLatin1(table));
    const Rows rows =
        connection_.Query(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)));
    EXPECT_GE(rows.size(), QLatin1String(table) == QLatin1String("lay") ? 1u : 6u);
    for (const Row& r : rows) {
      EXPECT_EQ(r.String(QStringLiteral("layout")), QStringLiteral("Modern Normal"));
      for (const FieldDef& f : def->fields) {
        if (f.type == FieldType::kString && f.length == 7) {
          EXPECT_TRUE(colour.match(r.String(f.name)).hasMatch())
              << table << " " << f.name.toStdString();
        }
        if (f.type == FieldType::kInteger || f.type == FieldType::kLogical) {
          EXPECT_FALSE(r.IsNull(f.name)) << table << " " << f.name.toStdString();
        }
      }
      for (const QString& p : pairs) {
        const double c = Contrast(r.String(p.section(QLatin1Char('/'), 0, 0)),
                                  r.String(p.section(QLatin1Char('/'), 1, 1)));
        EXPECT_GE(c, 4.5) << table << " " << r.String(QStringLiteral("PresetName")).toStdString()
                          << " " << p.toStdString();
      }
      if (QLatin1String(table) == QLatin1String("presets")) {
        EXPECT_TRUE(r.Bool(QStringLiteral("Fest")));
        EXPECT_EQ(r.Int(QStringLiteral("kg")), 7);
        schemes.insert(r.String(QStringLiteral("FarbeTitelHinter")) +
                       r.String(QStringLiteral("FarbeMitteHinter")));
      }
    }
  }
  EXPECT_GE(schemes.size(), 6);
  EXPECT_EQ(
      connection_
          .Query(QStringLiteral(
              "SELECT BreiteLinksAussen + BreiteMitteAussen + BreiteRechtsAussen AS w FROM lay"))
          .at(0)
          .Int(QStringLiteral("w")),
      800);
}

TEST_F(TemplateSetTest, TableGroupsCopyRenameAndDelete) {
  karvista::testing::TempDir other;
  dir_.Write(QStringLiteral("ads_err.adt"), QByteArray("log"));
  CopyTableSet(dir_.path(), other.path());
  EXPECT_FALSE(QFile::exists(other.File(QStringLiteral("ads_err.adt"))));
  EXPECT_TRUE(QFile::exists(other.File(QStringLiteral("menu.adt"))));
  dir_.Write(QStringLiteral("top.adt"), dir_.Read(QStringLiteral("top1.adt")));
  dir_.Write(QStringLiteral("top.adm"), QByteArray("memo"));
  DeleteTable(dir_.path(), QStringLiteral("top1"));
  RenameTable(dir_.path(), QStringLiteral("top"), QStringLiteral("top1"));
  EXPECT_FALSE(QFile::exists(dir_.File(QStringLiteral("top.adt"))));
  EXPECT_EQ(dir_.Read(QStringLiteral("top1.adm")), QByteArray("memo"));
  other.Write(QStringLiteral("termin.adt"), QByteArray("eigene"));
  CopyTable(dir_.path(), other.path(), QStringLiteral("termin"));  // never overwrites
  EXPECT_EQ(other.Read(QStringLiteral("termin.adt")), QByteArray("eigene"));
}

// The set written by the command-line tool is plain SQLite: the stock sqlite3 tool reads
// every table and field.
TEST(InitCommandTest, CreatesASetThatPlainSqliteReads) {
  karvista::testing::TempDir dir;
  const QString data = dir.path() + QStringLiteral("daten");
  QProcess cli;
  cli.start(QStringLiteral(KARVISTA_BINARY_DIR "/src/cli/karvista-cli"),
            {QStringLiteral("--data-dir"), data, QStringLiteral("init")});
  ASSERT_TRUE(cli.waitForFinished(60000));
  ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
  if (!QFile::exists(QStringLiteral("/usr/bin/sqlite3"))) GTEST_SKIP() << "sqlite3 fehlt";
  for (const TableDef& def : SiteTables()) {
    QStringList cols;
    for (const FieldDef& f : def.fields) cols << QuoteIdentifier(f.name);
    QProcess sqlite;
    sqlite.start(QStringLiteral("/usr/bin/sqlite3"),
                 {QStringLiteral("-json"), data + QLatin1Char('/') + def.FileName(),
                  QStringLiteral("SELECT %1 FROM %2;")
                      .arg(cols.join(QStringLiteral(", ")), QuoteIdentifier(def.name))});
    ASSERT_TRUE(sqlite.waitForFinished(30000));
    EXPECT_EQ(sqlite.exitCode(), 0)
        << def.name.toStdString() << sqlite.readAllStandardError().toStdString();
    const int expected = def.name == QStringLiteral("menu")      ? 54
                         : def.name == QStringLiteral("presets") ? 6
                         : def.kind == TableKind::kSingle        ? 1
                                                                 : 0;
    const QJsonDocument rows = QJsonDocument::fromJson(sqlite.readAllStandardOutput());
    EXPECT_EQ(rows.array().size(), expected) << def.name.toStdString();
    if (!rows.array().isEmpty()) {
      EXPECT_EQ(rows.array().at(0).toObject().size(), static_cast<int>(def.fields.size()))
          << def.name.toStdString();
    }
  }
}

}  // namespace
}  // namespace karvista::store
