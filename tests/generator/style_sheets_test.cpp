#include "generator/style_sheets.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "generator/golden.h"
#include "generator/site_builders.h"
#include "generator/writer_run.h"

namespace karvista::generator {
namespace {

using testing::TestPicture;
using testing::WriterRun;

// A layout record with every field the style sheet reads, all values distinct so that a
// value in the wrong rule shows. Background A is set, K has a path but no picture.
QVariantMap LayoutRecord(const QString& layout) {
  QVariantMap lay{{"layout", layout},
                  {"logoposition", "Links"},
                  {"Bild", TestPicture(120, 60)},
                  {"Bild-Pfad", "C:\\Logos\\logo.png"},
                  {"Breite", 120},
                  {"Hoehe", 60},
                  {"LogoHoehe", 80},
                  {"AbstandOben", 12},
                  {"AbstandLogoOben", 5},
                  {"AbstandLogoUnten", 7},
                  {"AbstandLogoLinks", 10},
                  {"AbstandLogoRechts", 14},
                  {"BreiteLinksAussen", 200},
                  {"BreiteMitteAussen", 600},
                  {"BreiteRechtsAussen", 200},
                  {"BreiteLinksInnen", 180},
                  {"BreiteMitteInnen", 560},
                  {"BreiteRechtsInnen", 182},
                  {"HoeheBalken", 4},
                  {"ButtonBreiteQuermenu", 150},
                  {"ButtonPosition", "Mitte"},
                  {"RandAussenDicke", 1},
                  {"RandObenDicke", 2},
                  {"RandFussObenDicke", 3},
                  {"RandUntenDicke", 4},
                  {"InfoboxLRandDicke", 2},
                  {"InfoboxRRandDicke", 3},
                  {"RandMenuObenDicke", 1},
                  {"RandMenuUntenDicke", 2},
                  {"RandMenuLinksDicke", 3},
                  {"RandMenuRechtsDicke", 4},
                  {"RandMenuObenDicke2", 5},
                  {"RandMenuUntenDicke2", 6},
                  {"RandMenuLinksDicke2", 7},
                  {"RandMenuRechtsDicke2", 8},
                  {"MenuUnterWieHaupt", false},
                  {"reheader", true},
                  {"remenu", true},
                  {"remenubuttons", false},
                  {"reinfobox", true},
                  {"reinfoboxheader", false},
                  {"refooter", true},
                  {"reimages", false},
                  {"reinfoimages", true},
                  {"BildBGA", TestPicture(16, 16, "PNG", 7)},
                  {"Bild-PfadBGA", "D:\\Hintergrund\\muster.png"},
                  {"BGAL", "1x waagerecht wiederholen"},
                  {"BGAV", "Oben"},
                  {"BGAH", "Links"},
                  {"Bild-PfadBGK", "D:\\Hintergrund\\kopf.jpg"},
                  {"BGKL", "wiederholen"},
                  {"BGKV", "Zentriert"},
                  {"BGKH", "Zentriert"}};
  const char* colours[] = {"AussenFarbe",
                           "FarbeTitelHinter",
                           "FarbeTitelText",
                           "FarbeTitelHervor",
                           "FarbeTitel2",
                           "FarbeBalken",
                           "FarbeMenu",
                           "FarbeMenuText",
                           "FarbeMenuMaus",
                           "FarbeMenuTextMaus",
                           "FarbeMenu2",
                           "FarbeMenuText2",
                           "FarbeMenuMaus2",
                           "FarbeMenuTextMaus2",
                           "FarbeMitteHinter",
                           "FarbeMitteText",
                           "FarbeTrenner",
                           "FarbeHinterMenu",
                           "FooterFarbe",
                           "FooterTextFarbe",
                           "InfoboxLHinterFarbe",
                           "InfoboxLTitelHinterFarbe",
                           "InfoboxLTitelFarbe",
                           "InfoboxLTextFarbe",
                           "InfoboxLRandFarbe",
                           "InfoboxRHinterFarbe",
                           "InfoboxRTitelHinterFarbe",
                           "InfoboxRTitelFarbe",
                           "InfoboxRTextFarbe",
                           "InfoboxRRandFarbe",
                           "RandObenFarbe",
                           "RandAussenFarbe",
                           "RandFussObenFarbe",
                           "RandUntenFarbe",
                           "RandMenuObenFarbe",
                           "RandMenuUntenFarbe",
                           "RandMenuLinksFarbe",
                           "RandMenuRechtsFarbe",
                           "RandMenuObenFarbe2",
                           "RandMenuUntenFarbe2",
                           "RandMenuLinksFarbe2",
                           "RandMenuRechtsFarbe2"};
  int i = 0;
  for (const char* c : colours) lay.insert(c, QString::asprintf("#%06x", ++i * 0x030201));
  return lay;
}

MemorySiteSource LayoutSite(const QString& layout, const QVariantMap& changes = {}) {
  MemorySiteSource s;
  testing::AddDealerRecords(s, layout);
  testing::AddStandardMenu(s, {0, 1, 3, 4, 16, 17}, layout != QLatin1String("Modern Normal"));
  QVariantMap lay = LayoutRecord(layout);
  for (auto it = changes.begin(); it != changes.end(); ++it) lay.insert(it.key(), it.value());
  s.SetSingle("lay", lay);
  return s;
}

struct GoldenCase {
  const char* name;
  const char* layout;
};

// Shown by gtest in place of the case's bytes.
void PrintTo(const GoldenCase& c, std::ostream* os) { *os << "golden site " << c.name; }

class StyleSheetGoldenTest : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(StyleSheetGoldenTest, WritesTheLayoutStyleSheet) {
  const MemorySiteSource source = LayoutSite(QString::fromUtf8(GetParam().layout));
  WriterRun run(source, false);
  WriteLayoutStyleSheet(*run.ctx);
  SaveBackgroundPictures(*run.ctx);
  EXPECT_TRUE(testing::MatchesGoldenSite(run.site(), QString::fromUtf8(GetParam().name)));
}

INSTANTIATE_TEST_SUITE_P(GoldenSites, StyleSheetGoldenTest,
                         ::testing::Values(GoldenCase{"stylesheet_normal", "Modern Normal"},
                                           GoldenCase{"stylesheet_untermenu", "Modern Untermenu"},
                                           GoldenCase{"stylesheet_quer", "Modern Quer"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every Modern name writes the sheet of its kind: the side-column variants of "Modern
// Untermenu" and "Modern Quer" share their kind's sheet.
INSTANTIATE_TEST_SUITE_P(
    ModernNames, StyleSheetGoldenTest,
    ::testing::Values(GoldenCase{"stylesheet_quer", "Modern Quer Mitte"},
                      GoldenCase{"stylesheet_untermenu", "Modern Untermenu Links"},
                      GoldenCase{"stylesheet_untermenu", "Modern Untermenu Rechts"},
                      GoldenCase{"stylesheet_quer", "Modern Quer Links"},
                      GoldenCase{"stylesheet_quer", "Modern Quer Rechts"}),
    [](const auto& info) {
      std::string name;
      for (const char c : std::string(info.param.layout))
        if (c != ' ') name += c;
      return name;
    });

TEST(StyleSheetTest, RewritesOnlyTheSheetOfTheLayout) {
  const MemorySiteSource source = LayoutSite(QStringLiteral("Modern Normal"));
  WriterRun run(source, true);
  run.dir.Write("site/css/var2.css", "alt");
  run.dir.Write("site/css/var3.css", "drei");
  run.dir.Write("site/css/var4.css", "vier");
  WriteLayoutStyleSheet(*run.ctx);
  EXPECT_TRUE(run.Text("css/var2.css").startsWith("@charset \"utf-8\";\r\n"));
  EXPECT_EQ(run.Bytes("css/var3.css"), "drei");
  EXPECT_EQ(run.Bytes("css/var4.css"), "vier");
}

TEST(StyleSheetTest, ClassicAndUnknownLayoutsWriteNoSheetAndNoPictures) {
  for (const char* layout : {"Classic", "Retro"}) {
    const MemorySiteSource source = LayoutSite(QString::fromLatin1(layout));
    WriterRun run(source, true);
    WriteLayoutStyleSheet(*run.ctx);
    SaveBackgroundPictures(*run.ctx);
    EXPECT_EQ(run.Files(), QStringList()) << layout;
  }
}

TEST(StyleSheetTest, WithoutRoundedCornersThePlaceholderStandsAlone) {
  QVariantMap off;
  for (const char* f : {"reheader", "remenu", "remenubuttons", "reinfobox", "reinfoboxheader",
                        "refooter", "reimages", "reinfoimages"})
    off.insert(f, false);
  for (const char* layout : {"Modern Normal", "Modern Untermenu", "Modern Quer"}) {
    const MemorySiteSource source = LayoutSite(QString::fromLatin1(layout), off);
    WriterRun run(source, false);
    WriteLayoutStyleSheet(*run.ctx);
    const QString css = run.Text(QStringLiteral("css/var%1.css").arg(LayoutNumber(layout)));
    EXPECT_TRUE(
        css.contains("\r\n#myPlatzhalter{-moz-border-radius:10px;\r\n"
                     "-webkit-border-radius:10px;\r\n-khtml-border-radius:10px;\r\n"
                     "border-radius:10px;}\r\n"))
        << layout;
  }
}

TEST(StyleSheetTest, ABackgroundWithoutPictureWritesNoRuleAndNoFile) {
  const MemorySiteSource source = LayoutSite(QStringLiteral("Modern Normal"));
  WriterRun run(source, false);
  WriteLayoutStyleSheet(*run.ctx);
  SaveBackgroundPictures(*run.ctx);
  const QString css = run.Text("css/var2.css");
  EXPECT_FALSE(css.contains("bgk"));
  EXPECT_FALSE(run.Exists("images/bgk.jpg"));
  EXPECT_EQ(run.Bytes("images/bga.png"), TestPicture(16, 16, "PNG", 7));
  EXPECT_TRUE(
      css.endsWith("body{background-image:url(../images/bga.png);"
                   "background-repeat:repeat-x;background-position:top left;\r\n}\r\n"));
}

TEST(StyleSheetTest, APageBackgroundPictureLeavesThePageColoursOut) {
  const MemorySiteSource source =
      LayoutSite(QStringLiteral("Modern Normal"), {{"BildBGG", TestPicture(8, 8, "PNG", 3)},
                                                   {"Bild-PfadBGG", "seite.png"},
                                                   {"BGGL", "Einzelbild"},
                                                   {"BGGV", "Unten"},
                                                   {"BGGH", "Rechts"}});
  WriterRun run(source, false);
  WriteLayoutStyleSheet(*run.ctx);
  SaveBackgroundPictures(*run.ctx);
  const QStringList lines = run.Lines("css/var2.css");
  EXPECT_EQ(lines[1], "body {color:" + LayoutRecord("x")["FarbeMitteText"].toString() + ";}");
  EXPECT_TRUE(lines[2].startsWith("#main-wrapper {width:1000px;border-left:"));
  EXPECT_TRUE(lines[3].startsWith("#header {width:1000px;margin: 12px 0 0 0;border-top:"));
  EXPECT_TRUE(
      run.Text("css/var2.css")
          .endsWith("html{background-image:url(../images/bgg.png);"
                    "background-repeat:no-repeat;background-position:bottom right;\r\n}\r\n"));
  EXPECT_TRUE(run.Exists("images/bgg.png"));
}

int PixelValue(const QString& css, const QString& rule_start, const QString& property) {
  for (const QString& line : css.split("\r\n")) {
    if (!line.startsWith(rule_start)) continue;
    const QRegularExpression re(QRegularExpression::escape(property) + "\\s*(\\d+)");
    const auto m = re.match(line);
    if (m.hasMatch()) return m.captured(1).toInt();
  }
  ADD_FAILURE() << "no " << property.toStdString() << " in " << rule_start.toStdString();
  return -1;
}

// The derived sizes add up to the total width W = 200 + 600 + 200.
TEST(StyleSheetTest, DerivedSizesFitTheTotalWidth) {
  for (const char* position : {"Links", "Rechts", "Mitte"}) {
    SCOPED_TRACE(position);
    const MemorySiteSource source =
        LayoutSite(QStringLiteral("Modern Normal"), {{"logoposition", position}});
    WriterRun run(source, false);
    WriteLayoutStyleSheet(*run.ctx);
    const QString css = run.Text("css/var2.css");
    EXPECT_EQ(PixelValue(css, "#header {height:", "height:"), 80 + 5 + 7);
    if (QLatin1String(position) == QLatin1String("Mitte")) {
      EXPECT_EQ(PixelValue(css, ".header-center", "width:") + 10 + 14, 1000);
    } else {
      const int logo_box = PixelValue(
          css, QLatin1String(position) == QLatin1String("Links") ? ".header-left" : ".header-right",
          "width:");
      const int title_box = PixelValue(
          css, QLatin1String(position) == QLatin1String("Links") ? ".header-right" : ".header-left",
          "width:");
      EXPECT_EQ(logo_box, 120);
      EXPECT_EQ(logo_box + 10 + 14 + title_box, 1000);
    }
    EXPECT_EQ(PixelValue(css, ".infoboxlinks {", "width:") + 2 * 2, 180);
    EXPECT_EQ(PixelValue(css, ".infoboxrechts {", "width:") + 2 * 3, 182);
    EXPECT_EQ(PixelValue(css, "#footer {", "width:"), 1000);
    EXPECT_LE(PixelValue(css, ".teamtext", "margin-left:"), 560);
    EXPECT_LT(PixelValue(css, ".teambild", "width:"), PixelValue(css, ".teamtext", "margin-left:"));
  }
  // The drop-down menu: buttons narrower when they would not fit, spread with "Verteilt".
  for (const auto& [button, position] :
       {std::pair{150, "Mitte"}, std::pair{400, "Links"}, std::pair{100, "Verteilt"}}) {
    SCOPED_TRACE(position);
    const MemorySiteSource source =
        LayoutSite(QStringLiteral("Modern Quer"),
                   {{"ButtonBreiteQuermenu", button}, {"ButtonPosition", position}});
    WriterRun run(source, false);
    WriteLayoutStyleSheet(*run.ctx);
    const QString css = run.Text("css/var4.css");
    const int menu = PixelValue(css, "#main-menue {", "width:");
    const int inner = PixelValue(css, "#multi_drop_menue ul {", "width:");
    const int each = PixelValue(css, "#multi_drop_menue li {", "width:");
    EXPECT_LE(menu, 1000);
    EXPECT_EQ(menu, inner + 3 + 4);
    // Four group headings and the page entries before the first one are the buttons.
    const int buttons = (inner + 3) / (each + 3);
    EXPECT_EQ(buttons * each + (buttons - 1) * 3, inner);
    if (QLatin1String(position) == QLatin1String("Verteilt")) {
      EXPECT_GT(menu, 1000 - buttons);
    }
    if (button == 150) {
      EXPECT_EQ(each, 150);
    }
  }
}

}  // namespace
}  // namespace karvista::generator
