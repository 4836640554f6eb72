#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include "base/encoding.h"
#include "base/progress.h"
#include "generator/classic_frames.h"
#include "generator/content_pages.h"
#include "generator/golden.h"
#include "generator/picture_scaler.h"
#include "generator/site_builders.h"
#include "generator/site_generator.h"
#include "generator/writer_run.h"
#include "support/temp_dir.h"

namespace karvista::generator {
namespace {

using karvista::testing::TempDir;

// The small dealership in the layout "Classic", with the banner, menu and colour fields of
// the layout tab and a vehicle that shows every part of an offer.
MemorySiteSource ClassicBranch(const QString& menu_position) {
  MemorySiteSource s = testing::SmallBranch(QStringLiteral("Classic"));
  s.SetSingle(QStringLiteral("lay"), {{"MenuPosition", menu_position},
                                      {"HeaderHoehe", 110},
                                      {"MenuBreite", 180},
                                      {"MenuRahmenart", "erhabener Button"},
                                      {"MenuRahmenStaerke", 2},
                                      {"ButtonBreite", 150},
                                      {"AbstandMenuZellen", 4},
                                      {"AbstandMenuText", 3},
                                      {"HoeheBalken", 6},
                                      {"FarbeBalken", "#c00000"},
                                      {"Abstand", 8},
                                      {"FarbeTrenner", "#808080"},
                                      {"FarbeMenuTextAktuell", "#ffffff"},
                                      {"FarbeMenu", "#305090"},
                                      {"FarbeMitteHinter", "#fff8e0"},
                                      {"FarbeMitteText", "#202020"},
                                      {"FarbeHervorText", "#a00000"},
                                      {"FarbeMenuHinter", "#e0e0c0"},
                                      {"FarbeMenuTextMaus", "#000000"},
                                      {"FarbeMenuText", "#ffffff"},
                                      {"FarbeMenuMaus", "#ffd040"},
                                      {"FarbeMenuAktuell", "#102040"},
                                      {"FarbeTitelHinter", "#203060"},
                                      {"FarbeTitelText", "#ffffff"},
                                      {"FarbeTitelHervor", "#ffd040"}});
  s.SetSingle(QStringLiteral("allgemein"),
              {{"fusszeile", QStringLiteral("Wir freuen uns auf Ihren Besuch → täglich geöffnet")},
               {"KontaktHeader", "Kontakt"}});
  s.SetSingle(QStringLiteral("kontakt"),
              {{"Anfrage", "Ihre Anfrage"}, {"Teile", true}, {"Teileanfrage", "Teileanfrage"}});
  s.Add(QStringLiteral("betreff"), {{"Text", "Probefahrt"}});
  s.Update(QStringLiteral("geb"), 1,
           {{"Farbe", "Silber"},
            {"Erst", "03/2019"},
            {"KM", 48000},
            {"Beschreibung", "Klimaanlage, Sitzheizung"},
            {"Preis1Bez", "Barpreis"},
            {"Bez", "gemäß § 25a USTG"},
            {"preiszusatz", "Zzgl. Überführung.\r\nIrrtum vorbehalten."},
            {"CO2Eff", "B"},
            {"Bild", testing::TestPicture(400, 300, "JPG")},
            {"Bild-Pfad", "C:\\Bilder\\golf.jpg"},
            {"Breite", 400},
            {"Hoehe", 300}});
  s.Update(QStringLiteral("geb"), 2, {{"Geparkt", true}});
  return s;
}

struct ClassicSiteRun {
  TempDir dir;
  base::RecordingProgress progress;
  GenerationResult result;
  QString site() const { return dir.path() + QStringLiteral("site/"); }
  QByteArray Bytes(const QString& rel) const { return dir.Read(QStringLiteral("site/") + rel); }
};

SiteRunSettings Settings(const QString& site, bool preview) {
  SiteRunSettings settings;
  settings.preview_mode = preview;
  settings.site_directory = site;
  settings.current_site_url = QStringLiteral("www.sonnenberg.example");
  settings.customer_number = QStringLiteral("12345");
  settings.now = QDateTime(QDate(2026, 5, 1), QTime(10, 0));
  return settings;
}

// The extension of the classic pages is the one the last modern run left behind; a short
// modern run in the wanted mode sets it, so that a test does not depend on the tests run
// before it in the same process.
void SetLastModernRun(bool preview) {
  TempDir dir;
  MemorySiteSource source;
  testing::AddDealerRecords(source, QStringLiteral("Modern Normal"));
  testing::AddStandardMenu(source, {0}, false);
  GenerationHost host;
  base::NullProgress progress;
  GenerateSite(source, host, progress, nullptr, Settings(dir.path() + "site/", preview), "index");
}

std::unique_ptr<ClassicSiteRun> Generate(const SiteSource& source, bool preview, bool php,
                                         const QString& page_name = QStringLiteral("start")) {
  SetLastModernRun(!php);
  auto run = std::make_unique<ClassicSiteRun>();
  run->dir.Write(QStringLiteral("ablink.dat"),
                 "[Link]\r\n21=[url]\r\n20=http://rechner.example/af.php?b=[benzinpreis]&s=[system]"
                 "\r\n[Breite]\r\n20=720\r\n[Hoehe]\r\n20=560\r\n");
  SiteRunSettings settings = Settings(run->site(), preview);
  settings.map_location = QStringLiteral("4711");
  settings.link_templates_path = run->dir.File(QStringLiteral("ablink.dat"));
  GenerationHost host;
  auto scaler = MakeImagingScaler(QString(), 0);
  run->result = GenerateSite(source, host, run->progress, scaler.get(), settings, page_name);
  return run;
}

// --- golden sites ------------------------------------------------------------------------

struct GoldenCase {
  const char* name;
  const char* menu_position;
  bool preview;
  bool php;
};

// Shown by gtest in place of the case's bytes.
void PrintTo(const GoldenCase& c, std::ostream* os) { *os << "golden site " << c.name; }

class ClassicGoldenTest : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(ClassicGoldenTest, WritesTheFramesetAndItsPages) {
  const GoldenCase& c = GetParam();
  auto run = Generate(ClassicBranch(QString::fromUtf8(c.menu_position)), c.preview, c.php);
  // The mobile site has golden sites of its own; here it only has to be there.
  ASSERT_TRUE(QFile::exists(run->site() + QStringLiteral("mobil/index") +
                            (c.php ? QStringLiteral(".php") : QStringLiteral(".htm"))));
  QDir(run->site() + QStringLiteral("mobil")).removeRecursively();
  EXPECT_TRUE(testing::MatchesGoldenSite(run->site(), QString::fromUtf8(c.name)));
}

INSTANTIATE_TEST_SUITE_P(
    GoldenSites, ClassicGoldenTest,
    ::testing::Values(GoldenCase{"classic_links_preview", "Links", true, false},
                      GoldenCase{"classic_rechts_publish", "Rechts", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the run -----------------------------------------------------------------------------

TEST(ClassicRunTest, WritesTheFilesInTheOrderOfTheRunAndEndsWithTheMobileSite) {
  auto run = Generate(ClassicBranch(QStringLiteral("Links")), true, false);
  QStringList pages;
  int first_mobile = -1;
  const QStringList& written = run->result.written_files;
  for (int i = 0; i < written.size(); ++i) {
    if (written[i].startsWith(QLatin1String("mobil/"))) {
      if (first_mobile < 0) first_mobile = i;
    } else if (written[i].endsWith(QLatin1String(".htm"))) {
      EXPECT_LT(first_mobile, 0) << written[i].toStdString() << " after the mobile site";
      pages << written[i];
    }
  }
  EXPECT_EQ(pages, QStringList({"index.htm", "header.htm", "navframe.htm", "start.htm",
                                "anfahrt.htm", "haus.htm", "team.htm", "service.htm", "gar.htm",
                                "top1.htm", "gesichert/index.htm", "galerie1.htm", "geb.htm",
                                "links.htm", "meinung.htm", "mail.htm", "nomail.htm",
                                "impressum.htm", "datenschutz.htm"}));
  EXPECT_GT(first_mobile, 0);
  EXPECT_EQ(run->result.open_file, run->site() + QStringLiteral("index.htm"));
  // No style sheet, error page or sitemap page of the modern layouts.
  for (const char* modern : {"css/var2.css", "404.htm", "sitemap.htm"})
    EXPECT_FALSE(written.contains(QLatin1String(modern))) << modern;
}

TEST(ClassicRunTest, ShowsTheWaitWindowWithEightStepsMoreThanActivePages) {
  auto run = Generate(ClassicBranch(QStringLiteral("Links")), true, false);
  // Active among 1..22, 34, 35, 38..41: 1, 2, 3, 4, 5, 6, 17, 21, 22, 34.
  EXPECT_TRUE(run->progress.calls().contains(QStringLiteral("caption Webseiten werden erzeugt")));
  EXPECT_TRUE(run->progress.calls().contains(QStringLiteral("max 18")));
}

TEST(ClassicRunTest, PagesAreWindows1252AndLoseNoCharacter) {
  auto run = Generate(ClassicBranch(QStringLiteral("Links")), true, false);
  const QByteArray start = run->Bytes(QStringLiteral("start.htm"));
  EXPECT_TRUE(start.contains("charset=windows-1252"));
  EXPECT_TRUE(
      start.contains("Besuch &#8594; t\xE4glich ge\xF6"
                     "ffnet"))
      << start.toStdString();
  EXPECT_FALSE(start.contains("\xC3\xA4"));
  EXPECT_TRUE(run->Bytes(QStringLiteral("navframe.htm")).contains("H\xE4ndlerbereich"));
}

TEST(ClassicRunTest, MainFrameStartsWithTheRequestedPage) {
  const struct {
    const char* page_name;
    const char* frame;
  } cases[] = {
      {"start", "src=\"start.htm\""}, {"index", "src=\"start.htm\""}, {"geb", "src=\"geb.htm\""}};
  for (const auto& c : cases) {
    auto run = Generate(ClassicBranch(QStringLiteral("Links")), true, false, c.page_name);
    const QByteArray index = run->Bytes(QStringLiteral("index.htm"));
    EXPECT_TRUE(index.contains(QByteArray("<frame name=\"main\" ") + c.frame)) << c.page_name;
  }
}

TEST(ClassicRunTest, PhpPrologueOnlyInPagesTheServerRunsAsPhp) {
  const MemorySiteSource source = ClassicBranch(QStringLiteral("Links"));
  {
    // Publishing after a modern publishing run: ".php" pages with the mobile redirect.
    auto run = Generate(source, false, true);
    const QByteArray haus = run->Bytes(QStringLiteral("haus.php"));
    EXPECT_TRUE(haus.startsWith("<?php\r\ninclude 'detectmobilebrowser.php';\r\n"));
    EXPECT_TRUE(
        haus.contains(" header('Location: http://www.sonnenberg.example/mobil/', true, 301);\r\n"));
    EXPECT_TRUE(run->Bytes(QStringLiteral("gesichert/index.php"))
                    .startsWith("<?php\r\ninclude '../detectmobilebrowser.php';"));
    EXPECT_TRUE(run->Bytes(QStringLiteral("start.htm")).startsWith("<!DOCTYPE"));
  }
  {
    // Publishing without a modern run before: ".htm" pages, where PHP would show as text.
    auto run = Generate(source, false, false);
    EXPECT_TRUE(QFile::exists(run->site() + QStringLiteral("haus.htm")));
    for (const QString& rel : run->result.written_files) {
      if (!rel.endsWith(QLatin1String(".htm")) || rel.startsWith(QLatin1String("mobil/"))) continue;
      EXPECT_FALSE(run->Bytes(rel).contains("<?php")) << rel.toStdString();
    }
  }
}

TEST(ClassicRunTest, RightClickSendsAMailOnlyWhenThereIsAnAddress) {
  MemorySiteSource source = ClassicBranch(QStringLiteral("Links"));
  auto with = Generate(source, true, false);
  const QByteArray haus = with->Bytes(QStringLiteral("haus.htm"));
  EXPECT_TRUE(haus.contains("event.button==2||event.button==3"));
  EXPECT_TRUE(haus.contains("e.which == 3"));
  EXPECT_TRUE(haus.contains("location.href=\"mailto:info@sonnenberg.example\""));
  source.SetSingle(QStringLiteral("kontakt"), {{"Email", QString()}});
  auto without = Generate(source, true, false);
  EXPECT_FALSE(without->Bytes(QStringLiteral("haus.htm")).contains("mailto:"));
}

TEST(ClassicRunTest, ALogoWithoutStoredSizeIsShownInItsOwnSize) {
  MemorySiteSource source = ClassicBranch(QStringLiteral("Links"));
  source.SetSingle(QStringLiteral("lay"), {{"Breite", 0}, {"Hoehe", 0}});
  auto run = Generate(source, true, false);
  EXPECT_TRUE(run->Bytes(QStringLiteral("header.htm"))
                  .contains("<img SRC=\"images/logo.png\" BORDER=0 height=60 width=120 "
                            "alt=\"Autohaus Sonnenberg\">"));
}

// The classic imprint writes the lines of the modern one, legal form for legal form, with
// the line break of these pages.
TEST(ClassicImprintTest, ShowsTheLinesOfTheModernImprintForEveryLegalForm) {
  const struct {
    const char* form;
    const char* shown;  // a line the form must show
  } cases[] = {
      {"GmbH (ohne reglementierte Berufe)", "Registernummer: Drei<br>"},
      {"GmbH & Co. KG", "Persönlich haftende Gesellschafterin: Eins<br>"},
      {"Einzelkaufmann", "Inhaber: Drei<br>"},
      {"Handwerker mit Meisterbrief als Einzelperson",
       "Berufsbezeichnung: Zwei (verliehen in der Bundesrepublik Deutschland)<br>"},
      {"sonstige Rechtsform", "Autohaus Sonnenberg<br>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    MemorySiteSource source = ClassicBranch(QStringLiteral("Links"));
    source.SetSingle(QStringLiteral("allgemein"), {{"Firma", "Autohaus Sonnenberg"},
                                                   {"Typ", QString::fromUtf8(c.form)},
                                                   {"Z2", "Eins"},
                                                   {"Z3", "Zwei"},
                                                   {"Z4", "Drei"},
                                                   {"Z5", "Vier"},
                                                   {"Z6", "Fünf"},
                                                   {"USID", "DE999999999"},
                                                   {"ImS", "Alle Angaben ohne Gewähr."}});
    auto run = Generate(source, true, false);
    const QString page = base::FromWindows1252(run->Bytes(QStringLiteral("impressum.htm")));
    testing::WriterRun modern(source, true);
    const QStringList lines = ImprintLines(*modern.ctx, QStringLiteral("<br>"));
    EXPECT_TRUE(page.contains(QStringLiteral("<p><font face=\"Arial\" size=\"2\">\r\n") +
                              lines.join(QStringLiteral("\r\n")) +
                              QStringLiteral("\r\n</font></p>")))
        << page.toStdString();
    EXPECT_TRUE(lines.contains(QString::fromUtf8(c.shown))) << lines.join("|").toStdString();
  }
}

TEST(ClassicBorderStyleTest, MapsTheNamesOfTheLayoutTab) {
  const struct {
    const char* name;
    const char* css;
  } cases[] = {{"keiner", "none"},
               {"gepunktet", "dotted"},
               {"gestrichelt", "dashed"},
               {"Linie", "solid"},
               {"Doppellinie", "double"},
               {"geprägter Rand", "groove"},
               {"erhabener Rand", "ridge"},
               {"geprägter Button", "inset"},
               {"erhabener Button", "outset"},
               {"Wellenlinie", "none"},
               {"", "none"}};
  for (const auto& c : cases)
    EXPECT_EQ(ClassicBorderStyle(QString::fromUtf8(c.name)), QLatin1String(c.css)) << c.name;
}

// --- in a browser ------------------------------------------------------------------------

// A screenshot of a page by headless Chromium; a null image when it cannot be taken.
QImage Screenshot(const QString& page, const QString& out, const QString& profile) {
  QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
  if (chromium.isEmpty()) chromium = QStringLiteral("/usr/bin/chromium");
  QStringList args = {"--headless",
                      "--disable-gpu",
                      "--disable-quic",
                      "--no-first-run",
                      "--disable-background-networking",
                      "--disable-component-update",
                      "--disable-sync",
                      "--hide-scrollbars",
                      "--user-data-dir=" + profile,
                      "--virtual-time-budget=4000",
                      "--window-size=1024,700",
                      "--screenshot=" + out};
  if (geteuid() == 0) args << QStringLiteral("--no-sandbox");  // the sandbox refuses root
  args << QStringLiteral("file://") + page;
  QProcess process;
  process.start(chromium, args);
  if (!process.waitForFinished(90000)) {
    process.kill();
    process.waitForFinished();
    return QImage();
  }
  return QImage(out);
}

class ClassicBrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    run_ = Generate(ClassicBranch(QStringLiteral("Links")), true, false);
    const QString shots = qEnvironmentVariable("KARVISTA_CLASSIC_SHOTS");
    shot_dir_ = shots.isEmpty() ? run_->dir.path() : shots + QLatin1Char('/');
  }
  // The three frames by their background colours: banner, navigation (left), main.
  void ExpectFramesFilled(const QImage& shot) {
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.pixelColor(600, 3).name(), QStringLiteral("#203060"));     // banner
    EXPECT_EQ(shot.pixelColor(2, 400).name(), QStringLiteral("#e0e0c0"));     // navigation
    EXPECT_EQ(shot.pixelColor(1010, 690).name(), QStringLiteral("#fff8e0"));  // main
    EXPECT_EQ(shot.pixelColor(1000, 107).name(), QStringLiteral("#c00000"));  // bar
  }
  std::unique_ptr<ClassicSiteRun> run_;
  QString shot_dir_;
};

TEST_F(ClassicBrowserTest, ThePreviewShowsAllThreeFrames) {
  const TempDir profile;
  ExpectFramesFilled(Screenshot(run_->site() + QStringLiteral("index.htm"),
                                shot_dir_ + QStringLiteral("classic-preview.png"), profile.path()));
}

TEST_F(ClassicBrowserTest, AContentPageOpenedAloneLoadsTheFrameset) {
  const TempDir profile;
  ExpectFramesFilled(Screenshot(run_->site() + QStringLiteral("haus.htm"),
                                shot_dir_ + QStringLiteral("classic-haus-alone.png"),
                                profile.path()));
}

}  // namespace
}  // namespace karvista::generator
