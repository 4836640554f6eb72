#include "generator/vehicle_pages.h"

#include <gtest/gtest.h>

#include "generator/golden.h"
#include "generator/server_files.h"
#include "generator/site_builders.h"
#include "generator/writer_run.h"
#include "imaging/picture_info.h"

namespace karvista::generator {
namespace {

using testing::TestPicture;
using testing::WriterRun;

const char* const kFootnote =
    "Zzgl. evtl. Frachtkosten, inkl. deutschem Brief.\r\nDie Angebote sind freibleibend,\r\n"
    "Irrtum und Zwischenverkauf vorbehalten.";

QVariantMap Picture(int width, int height, const char* path, int seed) {
  return {{"Bild", TestPicture(width, height, "PNG", seed)},
          {"Bild-Pfad", path},
          {"Breite", width},
          {"Hoehe", height}};
}

QVariantMap With(QVariantMap a, const QVariantMap& b) {
  for (auto it = b.begin(); it != b.end(); ++it) a.insert(it.key(), it.value());
  return a;
}

// Used cars: a parked one first, one with every field and a picture exactly as wide as the
// centre column (560), one without prices or make and a picture wider than the column.
MemorySiteSource UsedCars(const QString& table = "geb") {
  MemorySiteSource s;
  testing::AddDealerRecords(s, QStringLiteral("Modern Normal"));
  testing::AddStandardMenu(s, {0, 16, 17, 18, 19, 20, 35}, false);
  s.SetSingle("allgemein", {{"TopNHeader", "Neuwagen"},
                            {"TopJHeader", "Jahreswagen"},
                            {"TopTzHeader", "Tageszulassungen"},
                            {"TopNzHeader", "Nutzfahrzeuge"},
                            {"TopUfHeader", "Unfallwagen"}});
  s.Add(table, With({{"Hersteller", "Audi"},
                     {"Bezeichnung", "A3 Sportback"},
                     {"Geparkt", true},
                     {"Preis", 20000}},
                    Picture(300, 200, "C:\\Bilder\\a3.png", 1)));
  const qint64 golf = s.Add(table, With({{"Hersteller", "VW"},
                                         {"Bezeichnung", "Golf 1.4 \"Comfortline\""},
                                         {"KW", 75},
                                         {"Erst", "03/2021"},
                                         {"KM", 12000},
                                         {"Farbe", "blau-metallic"},
                                         {"ccm", 1390},
                                         {"verbrauch", "5,1 l/100 km"},
                                         {"co2", "118 g/km"},
                                         {"HU", "03/2027"},
                                         {"AU", QString()},
                                         {"Beschreibung", "Klimaanlage, ABS\r\nSitzheizung"},
                                         {"Preis", 999},
                                         {"Preis1Bez", "Barpreis"},
                                         {"Preis2", 1000},
                                         {"Preis2Bez", "Anzahlung"},
                                         {"Preis3", 1250000},
                                         {"Preis3Bez", "Flottenpreis"},
                                         {"Bez", "gemäß § 25a USTG"},
                                         {"preiszusatz", kFootnote},
                                         {"co2Eff", "B"},
                                         {"CO2Zusatz", true},
                                         {"Geparkt", false}},
                                        Picture(560, 420, "C:\\Bilder\\golf.png", 2)));
  s.Add("w" + table, With({{"MID", golf}}, Picture(100, 75, "innen.png", 3)));
  s.Add("w" + table, With({{"MID", golf}}, Picture(640, 480, "heck.png", 4)));
  s.Add(table, With({{"Hersteller", QString()},
                     {"Bezeichnung", "Corsa"},
                     {"KW", 0},
                     {"KM", 0},
                     {"co2Eff", "--"},
                     {"preiszusatz", kFootnote},
                     {"CO2Zusatz", false}},
                    Picture(800, 600, "corsa.png", 5)));
  return s;
}

struct GoldenCase {
  const char* name;
  bool preview;
};

// Shown by gtest in place of the case's bytes.
void PrintTo(const GoldenCase& c, std::ostream* os) { *os << "golden site " << c.name; }

class VehicleGoldenTest : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(VehicleGoldenTest, WritesTheUsedCarPage) {
  const MemorySiteSource source = UsedCars();
  testing::TimeZoneScope zone("Europe/Berlin");
  WriterRun run(source, GetParam().preview);
  WriteSitemapStart(*run.ctx);
  WriteVehiclePage(*run.ctx, *store::FindVehicleGroup(store::page::kUsedCars));
  WriteSitemapEnd(*run.ctx);
  EXPECT_TRUE(testing::MatchesGoldenSite(run.site(), QString::fromUtf8(GetParam().name)));
}

INSTANTIATE_TEST_SUITE_P(GoldenSites, VehicleGoldenTest,
                         ::testing::Values(GoldenCase{"vehicles_preview", true},
                                           GoldenCase{"vehicles_publish", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VehiclePageTest, NumbersPicturesWithTheParkedVehicleAndSkipsItsFiles) {
  const MemorySiteSource source = UsedCars();
  WriterRun run(source, false);
  WriteVehiclePage(*run.ctx, *store::FindVehicleGroup(store::page::kUsedCars));
  const QString page = run.Text("geb.php");
  EXPECT_FALSE(page.contains("A3 Sportback"));
  EXPECT_FALSE(run.Exists("images/geb-1.png"));
  EXPECT_EQ(run.Bytes("images/geb-2.png"), TestPicture(560, 420, "PNG", 2));
  EXPECT_EQ(run.Bytes("images/geb-2-1.png"), TestPicture(100, 75, "PNG", 3));
  EXPECT_EQ(run.Bytes("images/geb-2-2.png"), TestPicture(640, 480, "PNG", 4));
  EXPECT_EQ(run.Bytes("images/geb-3.png"), TestPicture(800, 600, "PNG", 5));
  // The first written vehicle has no rule above it; the second has one.
  const QStringList lines = run.Lines("geb.php");
  const int golf = lines.indexOf("<h2 class=\"u2\">VW Golf 1.4 &quot;Comfortline&quot;</h2>");
  ASSERT_GT(golf, 0);
  EXPECT_EQ(lines[golf - 1], "<h1 class=\"u1\">Gebrauchtwagen</h1>");
  EXPECT_EQ(page.count("<hr />"), 1);
  // Keywords: one per published vehicle with a make.
  EXPECT_TRUE(page.contains("content=\"VW Golf 1.4 &quot;Comfortline&quot;,"));
  EXPECT_FALSE(page.contains("Audi A3"));
  // The last vehicle has a footnote but no price: neither the footnote nor the closing
  // tag of a price block is written.
  const int corsa = lines.indexOf("<h2 class=\"u2\"> Corsa</h2>");
  ASSERT_GT(corsa, golf);
  EXPECT_EQ(lines.mid(corsa + 3, 3), (QStringList{"<p>", "</p>", "</div>"}));
  EXPECT_EQ(page.count("Zzgl. evtl. Frachtkosten"), 1);
  EXPECT_FALSE(page.contains("KW (PS)</span><span>0"));
}

TEST(VehiclePageTest, AllParkedGivesTheHeadingAlone) {
  MemorySiteSource source;
  testing::AddDealerRecords(source, QStringLiteral("Modern Normal"));
  testing::AddStandardMenu(source, {0, 17}, false);
  source.Add("geb", {{"Hersteller", "VW"}, {"Bezeichnung", "Polo"}, {"Geparkt", true}});
  source.Add("geb", {{"Hersteller", "VW"}, {"Bezeichnung", "Up"}, {"Geparkt", true}});
  WriterRun run(source, true);
  WriteVehiclePage(*run.ctx, *store::FindVehicleGroup(store::page::kUsedCars));
  const QString page = run.Text("geb.htm");
  EXPECT_TRUE(
      page.contains("<div class=\"inhalt\">\r\n<h1 class=\"u1\">Gebrauchtwagen</h1>\r\n"
                    "</div>\r\n"));
  EXPECT_FALSE(page.contains("<hr />"));
  EXPECT_FALSE(page.contains("<h2 class=\"u2\">"));
}

TEST(VehiclePageTest, EveryGroupWritesItsOwnFileHeadingAndPictureNames) {
  const struct {
    int nr;
    const char* prefix;
    const char* heading;
  } groups[] = {{17, "geb", "Gebrauchtwagen"}, {16, "neu", "Neuwagen"},
                {18, "jahr", "Jahreswagen"},   {19, "tz", "Tageszulassungen"},
                {35, "nz", "Nutzfahrzeuge"},   {20, "uf", "Unfallwagen"}};
  for (const auto& g : groups) {
    SCOPED_TRACE(g.prefix);
    const MemorySiteSource source = UsedCars(QString::fromLatin1(g.prefix));
    WriterRun run(source, false);
    WriteVehiclePage(*run.ctx, *store::FindVehicleGroup(g.nr));
    const QString prefix = QString::fromLatin1(g.prefix);
    const QString page = run.Text(prefix + ".php");
    EXPECT_TRUE(page.contains(QStringLiteral("<h1 class=\"u1\">") + QString::fromUtf8(g.heading)));
    EXPECT_TRUE(page.contains("rel=\"QV2box[" + prefix + "-3]\""));
    EXPECT_TRUE(page.contains("p=" + prefix + "-2-2.png"));
    EXPECT_TRUE(run.Exists("images/" + prefix + "-2-1.png"));
  }
}

TEST(VehiclePageTest, PreviewSavesScaledThumbnailsAndMobileListPictures) {
  const MemorySiteSource source = UsedCars();
  WriterRun run(source, true);
  WriteVehiclePage(*run.ctx, *store::FindVehicleGroup(store::page::kUsedCars));
  const struct {
    const char* file;
    int width;
    int height;
  } pictures[] = {
      {"images/geb-2t.png", 560, 420},   // exactly the centre width: stored as it is
      {"images/geb-2l.png", 80, 60},     // the mobile list picture
      {"images/geb-3t.png", 560, 420},   // wider: scaled to the centre width
      {"images/geb-3.png", 800, 600},    // and the full picture for the lightbox
      {"images/geb-3l.png", 80, 60},     //
      {"images/geb-2-1t.png", 100, 75},  // a small further picture as it is
      {"images/geb-2-2t.png", 120, 90},  // a larger one as a 120-pixel thumbnail
  };
  for (const auto& p : pictures) {
    SCOPED_TRACE(p.file);
    const imaging::PictureInfo info = imaging::ReadPictureInfo(run.Bytes(p.file));
    EXPECT_EQ(info.width, p.width);
    EXPECT_EQ(info.height, p.height);
  }
  // A list picture of at most 80 pixels is the stored picture.
  MemorySiteSource narrow;
  testing::AddDealerRecords(narrow, QStringLiteral("Modern Normal"));
  narrow.Add("neu", With({{"Hersteller", "Fiat"}, {"Bezeichnung", "500"}},
                         Picture(80, 40, "klein.png", 9)));
  WriterRun small(narrow, true);
  WriteVehiclePage(*small.ctx, *store::FindVehicleGroup(store::page::kNewCars));
  EXPECT_EQ(small.Bytes("images/neu-1l.png"), TestPicture(80, 40, "PNG", 9));
}

TEST(VehiclePageTest, PublishingDoesNotWriteLocalThumbnails) {
  const MemorySiteSource source = UsedCars();
  WriterRun run(source, false);
  WriteVehiclePage(*run.ctx, *store::FindVehicleGroup(store::page::kUsedCars));
  for (const QString& file : run.Files()) {
    EXPECT_FALSE(file.endsWith("t.png")) << file.toStdString();
    EXPECT_FALSE(file.endsWith("l.png")) << file.toStdString();
  }
}

TEST(VehiclePageTest, FormatsPricesWithAPointBetweenEveryGroupOfThree) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"0", "0,- Euro"},
               {"999", "999,- Euro"},
               {"1000", "1.000,- Euro"},
               {"12500", "12.500,- Euro"},
               {"999999", "999.999,- Euro"},
               {"1250000", "1.250.000,- Euro"},
               {"1000000000", "1.000.000.000,- Euro"},
               {"-1500", "-1.500,- Euro"}};
  for (const auto& c : cases) EXPECT_EQ(PriceText(c.in), QString::fromUtf8(c.out)) << c.in;
}

TEST(VehiclePageTest, ConvertsKilowattToHorsepower) {
  EXPECT_EQ(Horsepower(75), 102);
  EXPECT_EQ(Horsepower(1), 1);
  EXPECT_EQ(Horsepower(110), 150);
  EXPECT_EQ(Horsepower(147), 200);
}

}  // namespace
}  // namespace karvista::generator
