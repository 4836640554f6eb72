#include "editor/layouts.h"

#include <gtest/gtest.h>

#include "store/data_module_fixture.h"

namespace karvista::editor {
namespace {

using base::ScriptedInteraction;
using store::testing::DataModuleTest;

// The widths the new record starts with under "Modern Normal".
const ColumnWidths kStart{150, 140, 500, 480, 150, 140};

// The in-force outer and content totals of a kind.
std::pair<int, int> Totals(const QString& kind, const ColumnWidths& w) {
  const SideColumns c = ColumnsOf(kind);
  return {w.middle_outer + (c.left ? w.left_outer : 0) + (c.right ? w.right_outer : 0),
          w.middle_inner + (c.left ? w.left_inner : 0) + (c.right ? w.right_inner : 0)};
}

class LayoutsTest : public DataModuleTest {
 protected:
  store::RecordSet& lay() { return T("TableLay"); }
  store::RecordSet& presets() { return T("TablePreset"); }
  QString Lay(const char* field) { return lay().AsString(QString::fromLatin1(field)); }
};

// Every change between two of the eleven kinds keeps the page as wide as before, and the
// widths depend on the kind alone, whatever the way there.
TEST_F(LayoutsTest, EveryKindChangeKeepsTheTotalWidth) {
  for (const QString& from : LayoutKinds()) {
    for (const QString& to : LayoutKinds()) {
      SCOPED_TRACE((from + QStringLiteral(" -> ") + to).toStdString());
      lay().Edit();
      lay().SetValue(QStringLiteral("layout"), QStringLiteral("Modern Normal"));
      WriteColumnWidths(lay(), kStart);
      ASSERT_TRUE(lay().Post());
      StoreLayoutKind(lay(), from);
      StoreLayoutKind(lay(), to);
      const ColumnWidths w = ReadColumnWidths(lay());
      EXPECT_EQ(Lay("layout"), to);
      EXPECT_EQ(Totals(to, w), std::make_pair(800, 760));
      EXPECT_EQ(w, ShiftColumns(QStringLiteral("Modern Normal"), to, kStart));
      EXPECT_EQ(w.left_outer, 150);
      EXPECT_EQ(w.right_inner, 140);
      StoreLayoutKind(lay(), QStringLiteral("Modern Normal"));
      EXPECT_EQ(ReadColumnWidths(lay()), kStart);
    }
  }
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM lay")), 1);
}

TEST(LayoutKinds, ColumnArithmeticByKind) {
  struct Case {
    const char* from;
    const char* to;
    ColumnWidths widths;
  } cases[] = {
      {"Modern Normal", "Modern Quer Mitte", {150, 140, 800, 760, 150, 140}},
      {"Modern Normal", "Modern Untermenu", kStart},
      {"Modern Normal", "Modern Quer Links", {150, 140, 650, 620, 150, 140}},
      {"Modern Normal", "Modern Normal Rechts", {150, 140, 650, 620, 150, 140}},
      {"Modern Normal", "Classic", kStart},
      {"Modern Quer Links", "Modern Quer Rechts", kStart},
      {"Modern Quer Mitte", "Classic", kStart},
      {"Modern Quer Mitte", "Modern Normal Links", {150, 140, 650, 620, 150, 140}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    const ColumnWidths start = std::string(c.from) == "Modern Quer Mitte"
                                   ? ColumnWidths{150, 140, 800, 760, 150, 140}
                                   : kStart;
    EXPECT_EQ(ShiftColumns(QString::fromUtf8(c.from), QString::fromUtf8(c.to), start), c.widths);
  }
}

TEST(LayoutKinds, LogoPositionsAndMenuFilter) {
  EXPECT_EQ(LogoPositionFor(QStringLiteral("Classic"), QStringLiteral("Mitte")), "Links");
  EXPECT_EQ(LogoPositionFor(QStringLiteral("Classic"), QStringLiteral("Rechts")), "Rechts");
  EXPECT_EQ(LogoPositionFor(QStringLiteral("Modern Quer"), QStringLiteral("Mitte")), "Mitte");
  EXPECT_EQ(LogoPositionFor(QStringLiteral("Modern Quer"), QString()), "Links");
  QStringList without;
  for (const QString& k : LayoutKinds())
    if (!MenuFilterFor(k).isEmpty()) without << k;
  EXPECT_EQ(without, QStringList({"Classic", "Modern Normal", "Modern Normal Links",
                                  "Modern Normal Rechts"}));
  EXPECT_EQ(MenuFilterFor(QStringLiteral("Classic")), "typ <> 0");
}

// The settings a kind offers: a table of kind and switches to the state of some fields.
TEST(LayoutKinds, SettingsShownAndEnabledByKind) {
  struct Case {
    const char* kind;
    const char* menu_position;
    const char* button_position;
    bool same;
    const char* field;
    bool visible;
    bool enabled;
  } cases[] = {
      {"Classic", "Links", "Links", true, "MenuBreite", true, true},
      {"Modern Normal", "Links", "Links", true, "MenuBreite", false, true},
      {"Classic", "Links", "Links", true, "MenuRahmenArt", true, true},
      {"Classic", "Oben", "Links", true, "MenuRahmenArt", true, false},
      {"Classic", "Links", "Links", true, "FooterFarbe", false, true},
      {"Modern Quer", "Links", "Links", true, "InfoboxRHinterFarbe", true, true},
      {"Classic", "Links", "Links", true, "HeaderSlogan", true, false},
      {"Modern Quer", "Links", "Links", true, "HeaderSlogan", true, true},
      {"Classic", "Links", "Links", true, "TL", true, true},
      {"Modern Quer Mitte", "Links", "Links", true, "FL", false, true},
      {"Modern Normal", "Links", "Links", false, "MenuUnterWieHaupt", true, false},
      {"Modern Untermenu", "Links", "Links", false, "MenuUnterWieHaupt", true, true},
      {"Modern Untermenu", "Links", "Links", false, "FarbeMenu2", true, true},
      {"Modern Untermenu", "Links", "Links", true, "RandMenuObenDicke2", true, false},
      {"Modern Normal", "Links", "Links", false, "FarbeMenuMaus2", true, false},
      {"Modern Quer", "Links", "Links", true, "FarbeHinterMenu", true, true},
      {"Modern Quer", "Links", "Links", true, "RandMenuLinksDicke", true, false},
      {"Modern Untermenu", "Links", "Links", true, "RandMenuLinksDicke", true, true},
      {"Modern Quer Rechts", "Links", "Mitte", true, "ButtonBreiteQuermenu", true, true},
      {"Modern Quer Rechts", "Links", "Verteilt", true, "ButtonBreiteQuermenu", true, false},
      {"Modern Normal", "Links", "Mitte", true, "ButtonBreiteQuermenu", true, false},
      {"Modern Normal", "Links", "Links", true, "remenu", true, false},
      {"Modern Quer Mitte", "Links", "Links", true, "BreiteLinksAussen", true, false},
      {"Modern Quer Links", "Links", "Links", true, "BreiteLinksAussen", true, true},
      {"Modern Quer Links", "Links", "Links", true, "BreiteRechtsInnen", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.field);
    const auto states =
        LayoutControlStates({QString::fromUtf8(c.kind), QString::fromUtf8(c.menu_position),
                             QString::fromUtf8(c.button_position), c.same});
    const ControlState s = states.value(QString::fromUtf8(c.field));
    EXPECT_EQ(s.visible, c.visible);
    EXPECT_EQ(s.enabled, c.enabled);
  }
  EXPECT_EQ(GeneralSwitchCaptions(QStringLiteral("Classic")).address,
            "Adresse im Seitenkopf anzeigen");
  EXPECT_EQ(GeneralSwitchCaptions(QStringLiteral("Classic")).hours,
            "Öffnungszeiten auf Startseite anzeigen");
  EXPECT_EQ(GeneralSwitchCaptions(QStringLiteral("Modern Quer")).address,
            "Adresse in Infobox anzeigen");
  EXPECT_EQ(GeneralSwitchCaptions(QStringLiteral("Modern Quer")).hours,
            "Öffnungszeiten in Infobox anzeigen");
}

TEST(LayoutColours, TextReadAndContrast) {
  struct Case {
    const char* text;
    base::EditorColour fill;
    base::EditorColour caption;
  } cases[] = {
      {"#ffffff", base::MakeColour(255, 255, 255), base::MakeColour(0, 0, 0)},
      {"#000080", base::MakeColour(0, 0, 128), base::MakeColour(255, 255, 255)},
      {"#FF0000", base::MakeColour(255, 0, 0), base::MakeColour(255, 255, 255)},
      {"#00ff00", base::MakeColour(0, 255, 0), base::MakeColour(0, 0, 0)},
      // 256 * 128 is exactly the threshold.
      {"#808080", base::MakeColour(128, 128, 128), base::MakeColour(0, 0, 0)},
      {"#7f7f7f", base::MakeColour(127, 127, 127), base::MakeColour(255, 255, 255)},
      {"blau", base::MakeColour(0, 0, 0), base::MakeColour(255, 255, 255)},
      {"", base::MakeColour(0, 0, 0), base::MakeColour(255, 255, 255)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ColourOfText(QString::fromUtf8(c.text)), c.fill);
    EXPECT_EQ(base::ContrastTextColour(ColourOfText(QString::fromUtf8(c.text))), c.caption);
  }
}

TEST_F(LayoutsTest, SchematicPageShowsEveryColourField) {
  lay().Edit();
  lay().SetValue(QStringLiteral("FarbeMitteHinter"), QStringLiteral("#000080"));
  lay().SetValue(QStringLiteral("FooterFarbe"), QStringLiteral("#ffffff"));
  ASSERT_TRUE(lay().Post());
  const QList<SchematicPanel> panels = SchematicPanels(lay());
  QStringList shown;
  for (const SchematicPanel& p : panels) {
    shown << p.field;
    EXPECT_TRUE(QRect(0, 0, kSchematicWidth, kSchematicHeight).contains(p.rect))
        << p.field.toStdString();
    if (p.field == QStringLiteral("FarbeMitteHinter")) {
      EXPECT_EQ(p.fill, base::MakeColour(0, 0, 128));
      EXPECT_EQ(p.text, base::MakeColour(255, 255, 255));
    }
    if (p.field == QStringLiteral("FooterFarbe")) {
      EXPECT_EQ(p.text, base::MakeColour(0, 0, 0));
    }
  }
  for (const QString& f : lay().FieldNames()) {
    if (f.contains(QStringLiteral("Farbe"))) {
      EXPECT_TRUE(shown.contains(f)) << f.toStdString();
    }
  }
}

TEST_F(LayoutsTest, CustomColoursRoundTrip) {
  const QString file = CustomColoursFile(dir_.path());
  EXPECT_TRUE(file.startsWith(dir_.path()));
  EXPECT_FALSE(file.contains(QStringLiteral("/site/")));
  EXPECT_TRUE(ReadCustomColours(file).isEmpty());
  const QList<base::EditorColour> colours{base::MakeColour(1, 2, 3), base::MakeColour(255, 0, 16)};
  ASSERT_TRUE(WriteCustomColours(file, colours));
  EXPECT_EQ(ReadCustomColours(file), colours);
  dir_.Write("color.inc", "#0a0b0c\nkaputt\n#FFFFFF\n");
  EXPECT_EQ(ReadCustomColours(file), (QList<base::EditorColour>{base::MakeColour(10, 11, 12),
                                                                base::MakeColour(255, 255, 255)}));
}

// ---- presets ----

TEST_F(LayoutsTest, PresetListStartsWithTheHint) {
  const QStringList list = PresetListEntries(presets());
  ASSERT_GE(list.size(), 2);
  EXPECT_EQ(list.front(), " Bitte wählen Sie eine Voreinstellung");
  EXPECT_EQ(list.at(1), "Ozeanblau");
}

TEST_F(LayoutsTest, ApplyingAPresetCopiesItsColoursAndKeepsOwnBackgrounds) {
  lay().Edit();
  lay().SetValue(QStringLiteral("BildBGA"), QByteArray("OWNPICTURE"));
  lay().SetValue(QStringLiteral("Bild-PfadBGA"), QStringLiteral("hof.jpg"));
  lay().SetValue(QStringLiteral("BGAL"), QStringLiteral("Einzelbild"));
  lay().SetValue(QStringLiteral("Bild"), QByteArray("LOGO"));
  lay().SetValue(QStringLiteral("layout"), QStringLiteral("Modern Quer"));
  lay().SetValue(QStringLiteral("Slogan"), QStringLiteral("Eigener Slogan"));
  ASSERT_TRUE(lay().Post());
  // A preset that carries a picture for the page background.
  ASSERT_TRUE(presets().Locate(QStringLiteral("Name"), QStringLiteral("Bordeaux")));
  presets().Edit();
  presets().SetValue(QStringLiteral("BildBGG"), QByteArray("PRESETPIC"));
  presets().SetValue(QStringLiteral("BGGL"), QStringLiteral("Einzelbild"));
  ASSERT_TRUE(presets().Post());

  ASSERT_TRUE(ApplyPreset(lay(), presets(), QStringLiteral("Bordeaux"), PresetFamily::kMain));
  EXPECT_EQ(Lay("PresetName"), "Bordeaux");
  EXPECT_EQ(Lay("FarbeTitelHinter"), "#6d1a2b");
  EXPECT_EQ(Lay("layout"), "Modern Quer");
  EXPECT_EQ(Lay("Slogan"), "Eigener Slogan");
  EXPECT_EQ(lay().AsBytes(QStringLiteral("Bild")), "LOGO");
  EXPECT_EQ(lay().AsBytes(QStringLiteral("BildBGA")), "OWNPICTURE");
  EXPECT_EQ(Lay("BGAL"), "Einzelbild");
  EXPECT_EQ(Lay("Bild-PfadBGA"), "hof.jpg");
  EXPECT_EQ(lay().AsBytes(QStringLiteral("BildBGG")), "PRESETPIC");
  EXPECT_EQ(Lay("BGGL"), "Einzelbild");
  EXPECT_EQ(lay().state(), store::RecordSet::State::kBrowse);
  EXPECT_FALSE(ApplyPreset(lay(), presets(), kNoPresetEntry, PresetFamily::kMain));
  EXPECT_FALSE(ApplyPreset(lay(), presets(), QStringLiteral("Gibt es nicht"), PresetFamily::kMain));
}

TEST_F(LayoutsTest, SaveAndDeletePresetsWithEveryMessage) {
  const QString empty_name = "Bitte geben Sie einen Namen für die neue Voreinstellung ein";
  const QString built_in =
      "Bitte geben Sie einen Namen für die neue Voreinstellung ein, der nicht \r\neinem der "
      "eingebauten Voreinstellungen entspricht.";
  const int before = static_cast<int>(Count("SELECT COUNT(*) FROM presets"));
  struct Step {
    std::optional<QString> answer;
    std::optional<QString> saved;
    QString message;
  } steps[] = {
      {std::nullopt, std::nullopt, QString()},
      {QString("  "), std::nullopt, empty_name},
      {QString("Ozeanblau"), std::nullopt, built_in},
      {QString("Hausfarben"), QString("Hausfarben"), QString()},
  };
  for (const Step& s : steps) {
    interaction_.Clear();
    interaction_.Queue(s.answer);
    EXPECT_EQ(SavePreset(lay(), presets(), PresetFamily::kMain, interaction_), s.saved);
    ASSERT_FALSE(interaction_.shown().isEmpty());
    EXPECT_EQ(interaction_.shown().front().caption, "Voreinstellung speichern");
    EXPECT_EQ(interaction_.shown().front().text, "Bitte geben Sie einen Namen ein");
    EXPECT_EQ(interaction_.shown().size() > 1 ? interaction_.shown().back().text : QString(),
              s.message);
  }
  EXPECT_EQ(Count("SELECT COUNT(*) FROM presets"), before + 1);
  EXPECT_EQ(Count("SELECT kg FROM presets WHERE Name = 'Hausfarben'"), 7);
  EXPECT_EQ(Count("SELECT Fest FROM presets WHERE Name = 'Hausfarben'"), 0);
  EXPECT_TRUE(PresetListEntries(presets()).contains("Hausfarben"));
  EXPECT_EQ(Lay("PresetName"), "Hausfarben");

  // The same name again overwrites the user's preset.
  lay().Edit();
  lay().SetValue(QStringLiteral("FooterFarbe"), QStringLiteral("#123456"));
  ASSERT_TRUE(lay().Post());
  interaction_.Clear();
  interaction_.Queue(std::optional<QString>(QStringLiteral("Hausfarben")));
  EXPECT_EQ(SavePreset(lay(), presets(), PresetFamily::kMain, interaction_), "Hausfarben");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM presets"), before + 1);
  EXPECT_EQ(dm_->connection()
                .Query("SELECT FooterFarbe FROM presets WHERE Name = 'Hausfarben'")
                .front()
                .String("FooterFarbe"),
            "#123456");

  const QString question_of = "Wollen Sie wirklich die Voreinstellung %1 löschen?";
  struct Delete {
    const char* name;
    base::Button answer;
    bool deleted;
    QString message;
  } deletes[] = {
      {"Hausfarben", base::Button::kNo, false, QString()},
      {"Ozeanblau", base::Button::kYes, false,
       "Eingebaute Voreinstellungen können nicht gelöscht werden."},
      {"Gibt es nicht", base::Button::kYes, false,
       "Zu löschende Voreinstellung wurde nicht gefunden."},
      {"Hausfarben", base::Button::kYes, true, QString()},
  };
  for (const Delete& d : deletes) {
    SCOPED_TRACE(d.name);
    interaction_.Clear();
    interaction_.Queue(d.answer);
    EXPECT_EQ(DeletePreset(presets(), QString::fromUtf8(d.name), interaction_), d.deleted);
    ASSERT_FALSE(interaction_.shown().isEmpty());
    EXPECT_EQ(interaction_.shown().front().text, question_of.arg(QString::fromUtf8(d.name)));
    EXPECT_EQ(interaction_.shown().size() > 1 ? interaction_.shown().back().text : QString(),
              d.message);
    EXPECT_FALSE(interaction_.answers_left());
  }
  EXPECT_EQ(Count("SELECT COUNT(*) FROM presets"), before);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM presets WHERE Name = 'Ozeanblau'"), 1);
}

TEST_F(LayoutsTest, PartnerPresetHoldsItsFourteenFields) {
  lay().Edit();
  lay().SetValue(QStringLiteral("Slogan"), PartnerSlogans().at(2));
  lay().SetValue(QStringLiteral("HeaderBalkenFarbe"), QStringLiteral("#abcdef"));
  ASSERT_TRUE(lay().Post());
  interaction_.Queue(std::optional<QString>(QStringLiteral("Partner eigen")));
  ASSERT_EQ(SavePreset(lay(), presets(), PresetFamily::kPartner, interaction_), "Partner eigen");
  const store::Row row =
      dm_->connection().Query("SELECT * FROM presets WHERE Name = 'Partner eigen'").front();
  EXPECT_EQ(row.String("Slogan"), "Wir erfüllen Ihre Fahrzeugwünsche ");
  EXPECT_EQ(row.String("HeaderBalkenFarbe"), "#abcdef");
  EXPECT_EQ(row.String("FooterFarbe"), "");
  EXPECT_EQ(row.Int("kg"), 7);
  EXPECT_EQ(PresetFields(PresetFamily::kPartner, lay(), presets()).size(), 14);
}

// ---- brand band ----

TEST(BrandBand, RulesOnTickingAndUnticking) {
  const QString few = "Es müssen aus rechtlichen Gründen mindestens 4 Marken ausgewählt sein.";
  const QString many = "Es können aus Layoutgründen höchstens 15 Marken ausgewählt sein.";
  const QString vw =
      "Es dürfen aus rechtlichen Gründen nicht nur Marken des VW-Konzerns ausgewählt sein.";
  QStringList sixteen = BrandMakes().mid(0, 16);
  struct Case {
    QStringList after;
    bool ticked;
    QString message;
  } cases[] = {
      {{"Audi"}, true, QString()},  // a new branch is built up box by box
      {{"Audi", "BMW", "Opel"}, true, QString()},
      {{"Audi", "BMW", "Opel"}, false, few},  // unticking down to three is refused
      {{"Audi", "BMW", "Opel", "Ford"}, false, QString()},
      {sixteen, true, many},
      {BrandMakes().mid(0, 15), true, QString()},
      {{"Audi", "Seat", "Skoda", "VW"}, true, vw},
      {{"Audi", "Seat", "Skoda"}, true, QString()},
      {{"Audi", "Seat", "Skoda", "VW", "Porsche"}, false, vw},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after.join(',').toStdString());
    EXPECT_EQ(CheckBrandChange(c.after, c.ticked), c.message);
  }
  EXPECT_EQ(CheckBrandSelection({}), few);
  EXPECT_EQ(CheckBrandSelection({"Audi", "BMW", "Opel", "Ford"}), QString());
  EXPECT_EQ(CheckBrandSelection({"Audi", "Seat", "Skoda", "VW"}), vw);
  EXPECT_EQ(BrandMakes().size(), 33);
  EXPECT_EQ(BrandField(QStringLiteral("VW")), "HeaderVW");
}

}  // namespace
}  // namespace karvista::editor
