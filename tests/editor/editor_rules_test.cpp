#include "editor/editor_rules.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include "store/data_module_fixture.h"

namespace karvista::editor {
namespace {

using store::testing::DataModuleTest;

class EditorRulesTest : public DataModuleTest {};

TEST_F(EditorRulesTest, TheBoxAutomaticNeedsAnOwnBox) {
  store::RecordSet& left = T("TableTeaserLinks");
  store::RecordSet& right = T("TableTeaserRechts");
  EXPECT_TRUE(MayClearTeaserAutomatik(left, right, interaction_, /*filling=*/true));
  EXPECT_TRUE(interaction_.shown().isEmpty());
  EXPECT_FALSE(MayClearTeaserAutomatik(left, right, interaction_, false));
  ASSERT_EQ(interaction_.shown().size(), 1);
  EXPECT_EQ(interaction_.shown()[0].caption, "Boxen-Automatik");
  EXPECT_EQ(interaction_.shown()[0].text,
            "Die Automatik kann nur abgeschaltet werden wenn eigene Boxen angelegt sind.");
  // A box being typed counts once it is posted, which the rule does first.
  right.Append();
  right.SetValue("Header1", "Angebot der Woche");
  EXPECT_TRUE(MayClearTeaserAutomatik(left, right, interaction_, false));
  EXPECT_EQ(right.state(), store::RecordSet::State::kBrowse);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM tr"), 1);
}

TEST_F(EditorRulesTest, DealerSystemRecordsAreTheOnesWithAStockNumber) {
  Add("TableGeb", {{"Bezeichnung", "Golf"}, {"repdoc", 0}});
  Add("TableGeb", {{"Bezeichnung", "Polo"}, {"repdoc", 4711}});
  Add("TableGeb", {{"Bezeichnung", "Passat"}});
  store::RecordSet& geb = T("TableGeb");
  geb.First();
  EXPECT_FALSE(IsDealerSystemRecord(geb));
  geb.Next();
  EXPECT_TRUE(IsDealerSystemRecord(geb));
  geb.Next();
  EXPECT_FALSE(IsDealerSystemRecord(geb));
}

TEST_F(EditorRulesTest, TheRepdocBackgroundIsDrawnOnceAndKept) {
  const QImage image = RepdocBackground(dir_.path());
  EXPECT_FALSE(image.isNull());
  EXPECT_TRUE(QFileInfo::exists(dir_.File("repdoc.bmp")));
  EXPECT_EQ(RepdocBackground(dir_.path()).size(), image.size());
}

TEST(ImprintLines, LegalFormsDecideLinesAndLabels) {
  const QString note = "\n(Ausgeschriebener Vor- und Nachname bei Personen)";
  auto labels = [](const QString& form) {
    QStringList out;
    for (const ImprintLine& l : ImprintLinesFor(form)) out << (l.visible ? l.label : "-");
    return out;
  };
  EXPECT_EQ(labels("sonstige Rechtsform"), (QStringList{"-", "-", "-", "-", "-"}));
  EXPECT_EQ(labels("Einzelkaufmann"), (QStringList{"-", "-", "Inhaber:" + note, "-", "-"}));
  EXPECT_EQ(labels("Einzelkaufmann (eingetragen im Register)"),
            (QStringList{"Registergericht:", "Registernummer:", "Inhaber:" + note, "-", "-"}));
  EXPECT_EQ(labels("GbR (ohne Pflichtmitgliedschaft)"),
            (QStringList{"Vertretungsberechtigte Gesellschafter:" + note, "-", "-", "-", "-"}));
  EXPECT_EQ(labels("UG (haftungsbeschränkt) (ohne reglementierte Berufe)"),
            (QStringList{"Vertretungsberechtigte Geschäftsführer:" + note,
                         "Registergericht:", "Registernummer:", "-", "-"}));
  EXPECT_EQ(labels("KG"), (QStringList{"Vertretungsberechtigter Gesellschafter:" + note,
                                       "Registergericht:", "Registernummer:", "-", "-"}));
  EXPECT_EQ(labels("GmbH & Co. KG"), (QStringList{"Persönlich haftende Gesellschafterin:",
                                                  "Vertretungsberechtigter Geschäftsführer:" + note,
                                                  "Registergericht:", "Registernummer:", "-"}));
  EXPECT_EQ(labels("Handwerker mit Meisterbrief als Einzelperson"),
            (QStringList{"Zuständige Kammer:", "Berufsbezeichnung:", "Inhaber:" + note, "-", "-"}));
  EXPECT_EQ(labels("Handwerker mit Meisterbrief in OHG"),
            (QStringList{"Vertretungsberechtigte Gesellschafter:" + note,
                         "Zuständige Kammer:", "Berufsbezeichnung:", "-", "-"}));
  const QStringList gmbh{"Vertretungsberechtigte Geschäftsführer:" + note, "Registergericht:",
                         "Registernummer:", "Zuständige Kammer:", "Berufsbezeichnung:"};
  EXPECT_EQ(labels("Handwerker mit Meisterbrief in GmbH"), gmbh);
  EXPECT_EQ(labels("Handwerker mit Meisterbrief in Ltd."), gmbh);
}

TEST(VehicleFields, EachGroupShowsTheFieldsOfItsTable) {
  // 1: shown. New cars and day registrations: consumption, CO2 and the efficiency class, no
  // registration data; the others: registration data, consumption and CO2, no class.
  const QStringList fields{"Erst", "KM",        "HU",     "AU",      "verbrauch",
                           "co2",  "CO2Zusatz", "CO2Eff", "Geparkt", "Preis"};
  const struct {
    int page;
    const char* shown;
  } groups[] = {
      {16, "0000111111"}, {19, "0000111111"}, {17, "1111111011"},
      {18, "1111111011"}, {35, "1111111011"}, {20, "1111111011"},
  };
  for (const auto& g : groups)
    for (int i = 0; i < fields.size(); ++i)
      EXPECT_EQ(VehicleShowsField(g.page, fields[i]), g.shown[i] == '1')
          << g.page << " " << fields[i].toStdString();
  EXPECT_TRUE(VehicleShowsField(16, "co2eff"));  // any case
  EXPECT_TRUE(VehicleFieldsShown(21).isEmpty());
  EXPECT_EQ(VehicleFieldsShown(16).front(), "Hersteller");
  EXPECT_EQ(VehicleFieldsShown(16).back(), "Beschreibung");
}

}  // namespace
}  // namespace karvista::editor
