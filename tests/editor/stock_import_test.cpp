#include "editor/stock_import.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QColor>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <map>

#include "base/encoding.h"
#include "base/error.h"
#include "imaging/image.h"
#include "store/data_module_fixture.h"

namespace karvista::editor {
namespace {

using store::testing::DataModuleTest;

// ---------------------------------------------------------------------------------------
// The mapping of one "Fahrzeug" to the fields of its record.

struct MappingCase {
  const char* xml;    // children of "Fahrzeug"
  const char* field;  // field of the record
  const char* value;  // expected value as text; "<none>": the field is not set
};

void PrintTo(const MappingCase& c, std::ostream* os) { *os << c.field << " <- " << c.xml; }

class StockMappingTest : public ::testing::TestWithParam<MappingCase> {};

TEST_P(StockMappingTest, FillsTheField) {
  const MappingCase& c = GetParam();
  const StockVehicle v = ReadStockVehicle(QString::fromUtf8(c.xml));
  const QString field = QString::fromLatin1(c.field);
  if (QByteArray(c.value) == "<none>") {
    EXPECT_FALSE(v.values.contains(field))
        << c.xml << " -> " << v.values.value(field).toString().toStdString();
  } else {
    ASSERT_TRUE(v.values.contains(field)) << c.xml;
    EXPECT_EQ(v.values.value(field).toString(), QString::fromUtf8(c.value)) << c.xml;
  }
}

#define CAT2 "<KarvistaKategorieIndex>2</KarvistaKategorieIndex>"
#define CAT1 "<KarvistaKategorieIndex>1</KarvistaKategorieIndex>"
#define EQ(x) "<Ausstattung>" x "</Ausstattung>"

INSTANTIATE_TEST_SUITE_P(
    Fragments, StockMappingTest,
    ::testing::Values(
        MappingCase{"<LagerbuchNr>4711</LagerbuchNr>", "repdoc", "4711"},
        MappingCase{"<Marke>VW</Marke>", "Hersteller", "VW"},
        MappingCase{"<Modell>Golf</Modell><Bezeichnung>1.4 TSI</Bezeichnung>", "Bezeichnung",
                    "Golf 1.4 TSI"},
        MappingCase{"<Modell>Golf</Modell>", "Bezeichnung", "Golf"},
        MappingCase{"<Bezeichnung>1.4 TSI</Bezeichnung>", "Bezeichnung", "1.4 TSI"},
        MappingCase{"<USt_ausweisbar>1</USt_ausweisbar>", "bez", "ges. MWSt ausweisbar"},
        MappingCase{"<USt_ausweisbar>0</USt_ausweisbar>", "bez", "gemäß § 25a USTG"},
        MappingCase{"", "bez", "gemäß § 25a USTG"},
        MappingCase{CAT2 "<Erstzulassung>15.03.2019</Erstzulassung>", "Erst", "03/19"},
        MappingCase{CAT2 "<Erstzulassung>03/2019</Erstzulassung>", "Erst", "03/2019"},
        MappingCase{CAT2 "<AUTermin>05.2026 (neu)</AUTermin>", "AU", "05.2026"},
        MappingCase{CAT2 "<HUTermin>11.2025</HUTermin>", "HU", "11.2025"},
        MappingCase{CAT2 "<Kilometerstand>125000</Kilometerstand>", "KM", "125000"},
        MappingCase{CAT2 "<Kilometerstand>viel</Kilometerstand>", "KM", "<none>"},
        MappingCase{CAT2 "<Verbrauch_innerorts>7,1</Verbrauch_innerorts>", "verbrauch",
                    "<none>"},  // used cars carry no consumption
        MappingCase{CAT1 "<Verbrauch_innerorts>7,1</Verbrauch_innerorts><Verbrauch_ausserorts>"
                         "4,9</Verbrauch_ausserorts><Verbrauch_kombiniert>5,7</"
                         "Verbrauch_kombiniert>",
                    "verbrauch", "7,1 / 4,9 / 5,7"},
        MappingCase{CAT1 "<CO2Emission>129</CO2Emission>", "co2", "129"},
        MappingCase{CAT1 "<Kilometerstand>10</Kilometerstand>", "KM", "<none>"},
        MappingCase{"<Leistung_KW>55,6</Leistung_KW>", "KW", "56"},
        MappingCase{"<Leistung_KW>110.4</Leistung_KW>", "KW", "110"},
        MappingCase{"<Hubraum>1395</Hubraum>", "ccm", "1395"},
        MappingCase{"<Preisangaben><KarvistaPreis1 Bezeichnung=\"Barpreis\">12990</KarvistaPreis1>"
                    "</Preisangaben>",
                    "Preis", "12990"},
        MappingCase{"<Preisangaben><KarvistaPreis1 Bezeichnung=\"Barpreis\">12990</KarvistaPreis1>"
                    "</Preisangaben>",
                    "Preis1Bez", "Barpreis"},
        MappingCase{"<Preisangaben><KarvistaPreis1 Bezeichnung=\"Barpreis\">12990</KarvistaPreis1>"
                    "</Preisangaben>",
                    "Preis2", "<none>"},
        MappingCase{"<Preisangaben><KarvistaPreis2 Bezeichnung=\"Händler\">0</KarvistaPreis2>"
                    "</Preisangaben>",
                    "Preis2", "<none>"},
        MappingCase{"<Preisangaben><KarvistaPreis3 Bezeichnung=\"Netto\">10.915,97</KarvistaPreis3>"
                    "</Preisangaben>",
                    "Preis3", "10916"},
        MappingCase{"<Preisangaben><KarvistaPreis3 Bezeichnung=\"Netto\">10.915,97</KarvistaPreis3>"
                    "</Preisangaben>",
                    "Preis3Bez", "Netto"},
        MappingCase{EQ("<ABS>1</ABS><ESP>0</ESP><EBD>1</EBD><Metallic_Lack>1</Metallic_Lack>"),
                    "Beschreibung", "ABS, elektr. Bremskraftverteilung, Metallic"},
        MappingCase{EQ("<Rueckbank_geteilt>1</Rueckbank_geteilt><Waschduesen_beheizt>1</"
                       "Waschduesen_beheizt><Xenon_Scheinwerfer>1</Xenon_Scheinwerfer>"),
                    "Beschreibung", "geteilte Rückbank, beheizte Waschdüsen, Xenon-Scheinwerfer"},
        MappingCase{EQ("<KlimaanlageTyp>Klimaautomatik</KlimaanlageTyp><AlarmanlageTyp/>"),
                    "Beschreibung", "Klimaanlage Klimaautomatik, Alarmanlage"},
        MappingCase{EQ("<AnzTueren>5</AnzTueren><Airbags_Anzahl>6</Airbags_Anzahl>"
                       "<Fensterheber_elektrisch_Anzahl>4</Fensterheber_elektrisch_Anzahl>"),
                    "Beschreibung", "5, 6 Airbags, 4 elektr. Fensterheber"},
        MappingCase{EQ("<Airbags_Anzahl>0</Airbags_Anzahl><Fensterheber_elektrisch_Anzahl>x</"
                       "Fensterheber_elektrisch_Anzahl>"),
                    "Beschreibung", ""},
        MappingCase{EQ("<KatalysatorKennzeichen>Euro 6</KatalysatorKennzeichen>"
                       "<Kraftstoffart>Diesel</Kraftstoffart>"),
                    "Beschreibung", "Katalysator: Euro 6, Kraftstoff: Diesel"},
        MappingCase{EQ("<Lenkradart>Leder</Lenkradart><Lenkradart>Multifunktion</Lenkradart>"
                       "<Lenkradart>Gold</Lenkradart>"),
                    "Beschreibung", "Lederlenkrad, Multifunktionlenkrad"},
        MappingCase{EQ("<Radioart>CD-Radio</Radioart><Radiotyp>MP3-Player</Radiotyp>"),
                    "Beschreibung", "CD-Radio, MP3-Player"},
        MappingCase{EQ("<Unfallstatus>unbekannt</Unfallstatus>"), "Beschreibung", ""},
        MappingCase{EQ("<Unfallstatus>unfallfrei</Unfallstatus><Weitere_Ausstattung>Winterräder "
                       "auf Stahlfelgen</Weitere_Ausstattung><Unbekannt>1</Unbekannt>"),
                    "Beschreibung", "unfallfrei, Winterräder auf Stahlfelgen"}));

TEST(StockCategoryTest, IndexChoosesTheTable) {
  const std::pair<const char*, const char*> cases[] = {
      {"1", "neu"}, {"2", "geb"}, {"3", "jahr"}, {"4", "tz"}, {"5", ""}, {"", ""}, {"zwei", ""}};
  for (const auto& [index, table] : cases) {
    const StockVehicle v = ReadStockVehicle(
        QStringLiteral("<KarvistaKategorieIndex>%1</KarvistaKategorieIndex>").arg(index));
    EXPECT_EQ(v.table, QString::fromLatin1(table)) << index;
  }
}

TEST(StockPictureNameTest, OnlyPlainNamesInsideTheFolder) {
  for (const char* good : {"a.jpg", "AUTO 1.JPG", "x.y.png"})
    EXPECT_TRUE(IsPlainPictureName(QString::fromUtf8(good))) << good;
  for (const char* bad : {"", ".", "..", "../a.jpg", "..\\a.jpg", "sub/a.jpg", "sub\\a.jpg",
                          "/etc/passwd", "C:\\bilder\\a.jpg", "C:a.jpg", "a..jpg"})
    EXPECT_FALSE(IsPlainPictureName(QString::fromUtf8(bad))) << bad;
}

TEST(StockExportTest, RefusesDoctypeAndEntities) {
  EXPECT_THROW(ReadStockExport("<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e SYSTEM "
                               "\"file:///etc/passwd\">]><x><Fahrzeug/></x>"),
               Error);
  // An entity that was never declared is no text of the file.
  const StockExport e = ReadStockExport("<x><Fahrzeug><Marke>&e;</Marke></Fahrzeug></x>");
  ASSERT_EQ(e.vehicles.size(), 1u);
  EXPECT_FALSE(e.vehicles[0].values.value("Hersteller").toString().contains("root"));
}

TEST(StockExportTest, ReadsAnsiWhenDeclared) {
  QByteArray xml =
      "<?xml version=\"1.0\" encoding=\"windows-1252\"?><Export><Fahrzeug>"
      "<Farbe>";
  xml += base::ToWindows1252(QStringLiteral("Weiß – Perlmutt"));
  xml += "</Farbe></Fahrzeug></Export>";
  const StockExport e = ReadStockExport(xml);
  ASSERT_EQ(e.vehicles.size(), 1u);
  EXPECT_EQ(e.vehicles[0].values.value("Farbe").toString(), QStringLiteral("Weiß – Perlmutt"));
}

// ---------------------------------------------------------------------------------------
// The import on a real table set.

QByteArray Jpeg(int w, int h, const QColor& colour = Qt::darkRed) {
  return imaging::Image::Blank(w, h, colour).Encode(imaging::ImageFormat::kJpeg);
}

struct Car {
  int stock = 0;
  int category = 2;
  QStringList pictures;
};

QByteArray ExportXml(const QList<Car>& cars) {
  QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<REPDOCExport>\n";
  for (const Car& c : cars) {
    xml += QStringLiteral(
               "<Fahrzeug><LagerbuchNr>%1</LagerbuchNr><Marke>Opel</Marke>"
               "<Modell>Astra</Modell><KarvistaKategorieIndex>%2</"
               "KarvistaKategorieIndex><Bilder>")
               .arg(c.stock)
               .arg(c.category)
               .toUtf8();
    for (const QString& p : c.pictures)
      xml += QStringLiteral("<Bild><Dateiname>%1</Dateiname></Bild>").arg(p).toUtf8();
    xml += "</Bilder></Fahrzeug>\n";
  }
  xml += "</REPDOCExport>\n";
  return xml;
}

class StockImportTest : public DataModuleTest {
 public:
  void SetUp() override {
    DataModuleTest::SetUp();
    // One offer entered by hand and one of an earlier import, each with a further picture.
    Add("TableGeb", {{"Bezeichnung", "Von Hand"}});
    Add("TablewGeb", {{"Bild-Pfad", "hand.jpg"}});
    Add("TableGeb", {{"Bezeichnung", "Alter Import"}, {"repdoc", 99}});
    Add("TablewGeb", {{"Bild-Pfad", "alt.jpg"}});
    dm_->ClearAllDirty();
    QDir(dir_.path()).mkpath("repdoc");
    repdoc_ = dir_.path() + "repdoc/";
  }

  QString ExportFile() const { return DefaultStockFile(dir_.path()); }
  void WriteExport(const QByteArray& xml) { dir_.Write("repdoc/REPDOC2Karvista.xml", xml); }
  void WritePicture(const QString& name, const QByteArray& bytes) {
    dir_.Write("repdoc/" + name, bytes);
  }

  StockImportResult Import() {
    base::RecordingProgress progress;
    return ImportDealerStock(*dm_, ExportFile(), interaction_, progress);
  }

  QStringList Names(const char* table) {
    QStringList out;
    for (const auto& row : dm_->connection().Query(
             QStringLiteral("SELECT Bezeichnung, repdoc FROM %1 ORDER BY ID").arg(table)))
      out << row.String("Bezeichnung") + ":" + row.String("repdoc");
    return out;
  }

  // Every file under the data directory with its bytes.
  std::map<QString, QByteArray> Snapshot() {
    std::map<QString, QByteArray> files;
    QDirIterator it(dir_.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      QFile f(path);
      EXPECT_TRUE(f.open(QIODevice::ReadOnly));
      files[path] = f.readAll();
    }
    return files;
  }

  QString TablePath(const char* table) { return dm_->connection().TablePath(table); }

  QString repdoc_;
};

TEST_F(StockImportTest, ReplacesTheEarlierImportAndKeepsHandEntries) {
  QList<Car> cars;
  for (int i = 1; i <= 12; ++i) cars << Car{1000 + i, i <= 3 ? 5 : (i % 4) + 1, {}};
  WriteExport(ExportXml(cars));
  const StockImportResult r = Import();
  ASSERT_TRUE(r.imported) << interaction_.texts().join("\n").toStdString();
  EXPECT_EQ(r.stored, 9);
  EXPECT_EQ(r.skipped, 3);
  EXPECT_EQ(interaction_.texts().last(), "Es wurden 9 Fahrzeuge aus REPDOC importiert");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM neu") + Count("SELECT COUNT(*) FROM geb") +
                Count("SELECT COUNT(*) FROM jahr") + Count("SELECT COUNT(*) FROM tz"),
            9 + 1);
  EXPECT_EQ(Names("geb").first(), "Von Hand:");
  EXPECT_FALSE(Names("geb").contains("Alter Import:99"));
  // The earlier import's picture went with it, the hand entry's stayed.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM wgeb WHERE \"Bild-Pfad\" = 'alt.jpg'"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM wgeb WHERE \"Bild-Pfad\" = 'hand.jpg'"), 1);
  // Every record of a table that received vehicles is marked for the upload.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM geb WHERE dirty = 0"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM wgeb WHERE dirty = 0"), 0);
  // Imported records carry the defaults of a new offer.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM neu WHERE Waehrung = 'EUR' AND Geparkt = 0"),
            Count("SELECT COUNT(*) FROM neu"));
  EXPECT_FALSE(QFile::exists(ExportFile()));
  // The record sets of the editor show the new stock.
  EXPECT_EQ(T("TableGeb").RecordCount(), Count("SELECT COUNT(*) FROM geb"));
}

TEST_F(StockImportTest, FirstPictureToTheSlotNextFiveToThePictureTable) {
  QStringList names;
  for (int i = 1; i <= 8; ++i) {
    names << QStringLiteral("Auto%1.JPG").arg(i);
    WritePicture(names.last(), Jpeg(1600, 1200));
  }
  WriteExport(ExportXml({Car{500, 2, names}}));
  ASSERT_TRUE(Import().imported) << interaction_.texts().join("\n").toStdString();
  const auto rows = dm_->connection().Query(
      "SELECT ID, \"Bild-Pfad\" AS p, Breite, Hoehe FROM geb WHERE repdoc = 500");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].String("p"), "auto1.jpg");
  EXPECT_EQ(rows[0].Int("Breite"), 800);
  EXPECT_EQ(rows[0].Int("Hoehe"), 600);
  QStringList further;
  for (const auto& row : dm_->connection().Query(
           QStringLiteral("SELECT \"Bild-Pfad\" AS p, Breite FROM wgeb WHERE MID = %1")
               .arg(rows[0].Int("ID"))))
    further << row.String("p") + "@" + row.String("Breite");
  EXPECT_EQ(further, QStringList({"auto2.jpg@800", "auto3.jpg@800", "auto4.jpg@800",
                                  "auto5.jpg@800", "auto6.jpg@800"}));
  for (int i = 1; i <= 6; ++i) EXPECT_FALSE(QFile::exists(repdoc_ + names[i - 1]));
  EXPECT_TRUE(QFile::exists(repdoc_ + names[6]));
  EXPECT_TRUE(QFile::exists(repdoc_ + names[7]));
  // No question was asked: the unattended import scales down by itself.
  for (const auto& shown : interaction_.shown())
    EXPECT_NE(shown.kind, base::ScriptedInteraction::Kind::kQuestion);
}

TEST_F(StockImportTest, MissingFileIsReported) {
  EXPECT_FALSE(Import().imported);
  EXPECT_EQ(
      interaction_.texts(),
      QStringList("REPDOC-Import abgebrochen!\r\nEs konnte keine Importdatei gefunden werden."));
}

// Injects an engine failure into the replace: a trigger in the picture table's own file that
// refuses every new row, so the deletes and the first inserts have already run.
void RefuseInserts(const QString& table_file) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(table_file.toUtf8().constData(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db,
                              "CREATE TRIGGER refuse BEFORE INSERT ON wgeb BEGIN "
                              "SELECT RAISE(ABORT, 'Datenträger voll'); END",
                              nullptr, nullptr, &error);
  EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

struct FailureCase {
  const char* name;
  std::function<void(StockImportTest&)> prepare;
  const char* reason;  // part of the message
};

TEST_F(StockImportTest, FailuresChangeNothing) {
  const QByteArray good = ExportXml({Car{1, 2, {"a.jpg", "b.jpg"}}, Car{2, 1, {"c.jpg"}}});
  const std::vector<FailureCase> cases = {
      {"malformed", [](StockImportTest& t) { t.WriteExport("<Export><Fahrzeug></Export>"); },
       "keine gültige XML-Datei"},
      {"truncated", [good](StockImportTest& t) { t.WriteExport(good.left(good.size() * 2 / 3)); },
       "keine gültige XML-Datei"},
      {"no picture",
       [good](StockImportTest& t) {
         t.WriteExport(good);
         t.WritePicture("b.jpg", "Das ist kein Bild, nur Text.");
       },
       "b.jpg"},
      {"cut-off picture",
       [good](StockImportTest& t) {
         t.WriteExport(good);
         const QByteArray jpeg = Jpeg(900, 700, Qt::blue);
         t.WritePicture("c.jpg", jpeg.left(jpeg.size() / 2));
       },
       "c.jpg"},
      {"engine error",
       [good](StockImportTest& t) {
         t.WriteExport(good);
         RefuseInserts(t.TablePath("wgeb"));
       },
       "Datenträger voll"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    WritePicture("a.jpg", Jpeg(1200, 900));
    WritePicture("b.jpg", Jpeg(640, 480));
    WritePicture("c.jpg", Jpeg(300, 200));
    c.prepare(*this);
    const QStringList before = Names("geb");
    const auto files = Snapshot();
    interaction_.Clear();
    EXPECT_FALSE(Import().imported);
    ASSERT_FALSE(interaction_.texts().isEmpty());
    EXPECT_TRUE(interaction_.texts().last().startsWith("REPDOC-Import abgebrochen!\r\n"));
    EXPECT_TRUE(interaction_.texts().last().contains(QString::fromUtf8(c.reason)))
        << interaction_.texts().last().toStdString();
    EXPECT_EQ(Names("geb"), before);
    EXPECT_TRUE(Snapshot() == files) << "a file changed";
    EXPECT_EQ(T("TableGeb").RecordCount(), before.size());
  }
}

TEST_F(StockImportTest, UnsafePictureNamesAreSkipped) {
  QDir(dir_.path()).mkpath("outside");
  dir_.Write("outside/secret.jpg", Jpeg(100, 100));
  dir_.Write("Qel-copy.jpg", Jpeg(100, 100));
  ASSERT_TRUE(QFile::link(dir_.path() + "outside/secret.jpg", repdoc_ + "link.jpg"));
  WritePicture("ok.jpg", Jpeg(200, 100));
  WriteExport(ExportXml({Car{7,
                             2,
                             {"../Qel-copy.jpg", dir_.path() + "outside/secret.jpg",
                              "..\\outside\\secret.jpg", "link.jpg", "ok.jpg"}}}));
  const StockImportResult r = Import();
  ASSERT_TRUE(r.imported) << interaction_.texts().join("\n").toStdString();
  EXPECT_EQ(r.notes.size(), 4) << r.notes.join("\n").toStdString();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM geb WHERE repdoc = 7 AND \"Bild-Pfad\" = 'ok.jpg'"), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM wgeb WHERE MID = (SELECT ID FROM geb WHERE repdoc = 7)"),
            0);
  EXPECT_TRUE(QFile::exists(dir_.path() + "outside/secret.jpg"));
  EXPECT_TRUE(QFile::exists(dir_.path() + "Qel-copy.jpg"));
  EXPECT_TRUE(QFileInfo(repdoc_ + "link.jpg").isSymLink());
  EXPECT_FALSE(QFile::exists(repdoc_ + "ok.jpg"));
  EXPECT_TRUE(interaction_.texts().last().contains("übersprungen"));
}

}  // namespace
}  // namespace karvista::editor
