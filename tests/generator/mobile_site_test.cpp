#include "generator/mobile_site.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <mutex>

#include "base/progress.h"
#include "generator/golden.h"
#include "generator/mobile_page_writer.h"
#include "generator/mobile_vehicle_pages.h"
#include "generator/picture_scaler.h"
#include "generator/site_builders.h"
#include "generator/site_generator.h"
#include "imaging/picture_info.h"
#include "support/temp_dir.h"

namespace karvista::generator {
namespace {

using testing::SmallBranch;
using testing::TestPicture;

void SetMenuActive(MemorySiteSource& s, int nr, bool active) {
  for (const SiteRow& row : s.Rows(QStringLiteral("menu")))
    if (row.Int(QStringLiteral("nr")) == nr)
      s.Update(QStringLiteral("menu"), row.key(), {{"aktiv", active}});
}

// The small branch with what only the mobile site shows: new cars with and without
// pictures (one parked), the appointment entries, the parts form and further pictures on
// a free page.
MemorySiteSource MobileBranch(const QString& layout) {
  MemorySiteSource s = SmallBranch(layout);
  SetMenuActive(s, 16, true);
  SetMenuActive(s, 43, true);
  s.SetSingle(QStringLiteral("allgemein"), {{"TopNHeader", "Neuwagen"}});
  s.SetSingle(QStringLiteral("kontakt"), {{"KontaktHeader", "Kontakt"},
                                          {"Anfrage", "Ihre Anfrage"},
                                          {"Teile", true},
                                          {"Teileanfrage", "Teileanfrage"}});
  s.SetSingle(QStringLiteral("allgemein"), {{"KontaktHeader", "Kontakt"}});
  s.Add(QStringLiteral("betreff"), {{"Text", "Probefahrt"}});
  s.Add(QStringLiteral("termin"), {{"Text", "Inspektion"}});
  s.Add(QStringLiteral("termin"), {{"Text", "Reifenwechsel"}});
  const qint64 a =
      s.Add(QStringLiteral("neu"), {{"Hersteller", "Vela"},
                                    {"Bezeichnung", "Aurora 1.5"},
                                    {"KW", 110},
                                    {"Farbe", "Atlantikblau"},
                                    {"ccm", 1498},
                                    {"verbrauch", "5,6 l/100 km"},
                                    {"co2", "128 g/km"},
                                    {"CO2Eff", "A+"},
                                    {"CO2Zusatz", true},
                                    {"Preis", 28990},
                                    {"Preis1Bez", "Barpreis"},
                                    {"Preis2", 999},
                                    {"Preis2Bez", "Rate"},
                                    {"Bez", "inkl. 19% MwSt."},
                                    {"preiszusatz", "Zzgl. Überführung.\r\nIrrtum vorbehalten."},
                                    {"Beschreibung", "Klimaautomatik, Navigation"},
                                    {"Bild", TestPicture(400, 300, "JPG")},
                                    {"Bild-Pfad", "C:\\Autos\\aurora.jpg"},
                                    {"Breite", 400},
                                    {"Hoehe", 300}});
  s.Add(QStringLiteral("wneu"), {{"MID", a},
                                 {"Bild", TestPicture(640, 480, "JPG", 3)},
                                 {"Bild-Pfad", "innen.jpg"},
                                 {"Breite", 640},
                                 {"Hoehe", 480}});
  s.Add(QStringLiteral("neu"),
        {{"Hersteller", "Vela"}, {"Bezeichnung", "Geparkt"}, {"Geparkt", true}});
  s.Add(QStringLiteral("neu"), {{"Hersteller", "Nordmark"},
                                {"Bezeichnung", "Terra"},
                                {"KW", 0},
                                {"CO2Eff", "--"},
                                {"Preis", 1000},
                                {"Bild", TestPicture(60, 40)},
                                {"Bild-Pfad", "terra.png"},
                                {"Breite", 60},
                                {"Hoehe", 40}});
  const qint64 t = s.Rows(QStringLiteral("top1")).front().key();
  s.Add(QStringLiteral("wtop1"), {{"MID", t},
                                  {"Bild", TestPicture(500, 250, "PNG", 5)},
                                  {"Bild-Pfad", "aktion.png"},
                                  {"Breite", 500},
                                  {"Hoehe", 250}});
  return s;
}

SiteRunSettings Settings(const QString& site, bool preview) {
  SiteRunSettings settings;
  settings.preview_mode = preview;
  settings.site_directory = site;
  settings.current_site_url = QStringLiteral("www.sonnenberg.example");
  settings.customer_number = QStringLiteral("12345");
  settings.now = QDateTime(QDate(2026, 5, 1), QTime(10, 0));
  return settings;
}

// The mobile run alone, into a folder of its own, as the end of a modern run makes it.
struct MobileRun {
  karvista::testing::TempDir dir;
  QString site() const { return dir.path() + QStringLiteral("site/"); }
  QString Text(const QString& rel) const {
    return QString::fromUtf8(dir.Read(QStringLiteral("site/") + rel));
  }
  bool Exists(const QString& rel) const { return QFile::exists(site() + rel); }
  QStringList MobilePages() const {
    QStringList pages;
    QDirIterator it(site() + QStringLiteral("mobil"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString rel = QDir(site()).relativeFilePath(it.next());
      if (rel.endsWith(QLatin1String(".htm")) || rel.endsWith(QLatin1String(".php"))) pages << rel;
    }
    pages.sort();
    return pages;
  }
};

std::unique_ptr<MobileRun> RunMobile(const SiteSource& source, bool preview) {
  auto run = std::make_unique<MobileRun>();
  run->dir.Write(QStringLiteral("ablink.dat"),
                 "[Link]\r\n21=[url]\r\n20=http://rechner.example/af.php?b=[benzinpreis]&g="
                 "[gaspreis]&v=[verbrauch]&f=[fahrleistung]&s=[system]\r\n[Breite]\r\n20=720\r\n");
  SiteRunSettings settings = Settings(run->site(), preview);
  settings.link_templates_path = run->dir.File(QStringLiteral("ablink.dat"));
  base::RecordingProgress progress;
  auto scaler = MakeImagingScaler(QString(), 0);
  GenerationContext ctx(source, settings, progress, scaler.get());
  ctx.page_extension = preview ? QStringLiteral(".htm") : QStringLiteral(".php");
  ctx.LoadSiteRecords();
  RunMobileSiteGenerator(ctx);
  return run;
}

// --- golden sites -----------------------------------------------------------------------

struct GoldenCase {
  const char* name;
  const char* layout;
  bool preview;
};

// Shown by gtest in place of the case's bytes.
void PrintTo(const GoldenCase& c, std::ostream* os) { *os << "golden site " << c.name; }

class MobileGoldenTest : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(MobileGoldenTest, WritesTheExpectedMobileSite) {
  const GoldenCase& c = GetParam();
  const MemorySiteSource source = MobileBranch(QString::fromUtf8(c.layout));
  auto run = RunMobile(source, c.preview);
  EXPECT_TRUE(testing::MatchesGoldenSite(run->site(), QString::fromUtf8(c.name)));
}

// The preview with the grouped menu of the submenu layouts, publishing with the flat one.
INSTANTIATE_TEST_SUITE_P(GoldenSites, MobileGoldenTest,
                         ::testing::Values(GoldenCase{"mobile_preview", "Modern Untermenu", true},
                                           GoldenCase{"mobile_publish", "Modern Normal", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the rules every mobile page follows ------------------------------------------------

class MobileModeTest : public ::testing::TestWithParam<bool> {};

TEST_P(MobileModeTest, EveryPageLeadsBackToItsDesktopPage) {
  const bool preview = GetParam();
  const MemorySiteSource source = MobileBranch(QStringLiteral("Modern Normal"));
  auto run = RunMobile(source, preview);
  const QStringList pages = run->MobilePages();
  ASSERT_GE(pages.size(), 20);
  const QString ext = preview ? QStringLiteral(".htm") : QStringLiteral(".php");
  const QRegularExpression link(QStringLiteral("<a href=\"([^\"]*)\\?view=desktop\"[^>]*>") +
                                QRegularExpression::escape(kMobileVersionSentence) +
                                QStringLiteral("</a>"));
  for (const QString& rel : pages) {
    SCOPED_TRACE(rel.toStdString());
    const QString text = run->Text(rel);
    const QRegularExpressionMatch m = link.match(text);
    ASSERT_TRUE(m.hasMatch());
    if (rel == QLatin1String("mobil/noextern.htm")) continue;
    // The desktop page of the same name; a detail page leads to its group's page, the
    // appointment page to the contact page.
    QString desktop = rel.mid(6);
    static const QRegularExpression detail(QStringLiteral("^(neu|geb|jahr|tz|nz|uf)\\d+\\."));
    const QRegularExpressionMatch d = detail.match(desktop);
    if (d.hasMatch()) desktop = d.captured(1) + ext;
    if (desktop.startsWith(QLatin1String("termin."))) desktop = QStringLiteral("meinung") + ext;
    const QString expected =
        preview ? QStringLiteral("file:///") +
                      QString(run->site()).remove(QRegularExpression("^/+")) + desktop
                : (rel.startsWith(QLatin1String("mobil/gesichert/")) ? QStringLiteral("../../")
                                                                     : QStringLiteral("../")) +
                      desktop;
    EXPECT_EQ(m.captured(1), expected);
    EXPECT_TRUE(text.contains(QStringLiteral("<link rel=\"canonical\" href=\"http://"
                                             "www.sonnenberg.example/") +
                              desktop + QStringLiteral("\">")));
    EXPECT_EQ(text.contains(QLatin1String("<?php")), !preview);
    EXPECT_EQ(text.contains(QLatin1String(".min.js")), !preview);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, MobileModeTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Preview" : "Publishing"; });

TEST(MobileSiteTest, PublishedPagesSendDesktopBrowsersToTheDesktopPage) {
  const MemorySiteSource source = MobileBranch(QStringLiteral("Modern Normal"));
  auto run = RunMobile(source, false);
  const QStringList lines =
      run->Text(QStringLiteral("mobil/haus.php")).split(QStringLiteral("\r\n"));
  const QStringList expected = {
      "<?php",
      "include '../detectmobilebrowser.php';",
      "if( $_GET['view'] == \"mobil\" ){",
      "\tsetcookie('desktop', '', time() - 3600,'/');",
      "}",
      "$detect = new Mobile_Detect();",
      "if( !$detect->isMobile() ){",
      "\theader('Location: http://www.sonnenberg.example/haus.php', true, 301);",
      "}",
      "?>",
      "<!DOCTYPE html> "};
  ASSERT_GE(lines.size(), expected.size());
  EXPECT_EQ(lines.mid(0, expected.size()), expected);
  const QString secured = run->Text(QStringLiteral("mobil/gesichert/index.php"));
  EXPECT_TRUE(secured.contains("include '../../detectmobilebrowser.php';"));
  EXPECT_TRUE(
      secured.contains("header('Location: http://www.sonnenberg.example/gesichert/index.php'"));
  EXPECT_TRUE(
      secured.contains("<link rel=\"stylesheet\" href=\"../../css/jquery.mobile-1.3.2.min.css\">"));
  EXPECT_TRUE(secured.contains("src=\"../../gesichert/images/topsec1-1.png\""));
  EXPECT_TRUE(run->Exists(QStringLiteral("mobil/gesichert/sec.htaccess")));
  EXPECT_TRUE(run->Exists(QStringLiteral("mobil/gesichert/sec.htpasswd")));
}

TEST(MobileSiteTest, VehicleListOffersTheFilterAndShowsBlankForAVehicleWithoutPicture) {
  const MemorySiteSource source = MobileBranch(QStringLiteral("Modern Normal"));
  for (const bool preview : {true, false}) {
    SCOPED_TRACE(preview);
    auto run = RunMobile(source, preview);
    const QString ext = preview ? QStringLiteral(".htm") : QStringLiteral(".php");
    const QString prefix = preview ? QStringLiteral("file:///") +
                                         QString(run->site()).remove(QRegularExpression("^/+"))
                                   : QStringLiteral("../");
    const QString list = run->Text(QStringLiteral("mobil/geb") + ext);
    EXPECT_TRUE(list.contains(
        "<ul data-role=\"listview\" data-filter=\"true\" data-filter-placeholder=\"Suche\">"));
    // The used cars of the branch have further pictures but no main picture.
    EXPECT_EQ(list.count(QRegularExpression(QStringLiteral("<img src=\"") +
                                            QRegularExpression::escape(prefix) +
                                            QStringLiteral("fix/blank.gif\"[^>]* alt=\"VW Golf "))),
              3);
    const QString neu = run->Text(QStringLiteral("mobil/neu") + ext);
    EXPECT_EQ(neu.count(QLatin1String("<li><a href=")), 2);  // the parked one is left out
    EXPECT_TRUE(neu.contains(QStringLiteral("<li><a href=\"neu3") + ext));
    EXPECT_FALSE(run->Exists(QStringLiteral("mobil/neu2") + ext));
    if (preview) {
      EXPECT_TRUE(neu.contains("<img src=\"" + prefix + "images/neu-1l.jpg\" width=\""));
      EXPECT_TRUE(run->Exists(QStringLiteral("images/neu-1l.jpg")));
      EXPECT_TRUE(run->Exists(QStringLiteral("images/neu-3l.png")));
    } else {
      EXPECT_TRUE(neu.contains(
          "<img src=\"../images/showthump.php?b=80&amp;ex=l&amp;p=neu-1.jpg\" width=\""));
      EXPECT_TRUE(neu.contains(
          "<img src=\"../images/showthump.php?b=60&amp;ex=l&amp;p=neu-3.png\" width=\""));
    }
  }
}

// Every picture of a mobile page carries its size; the first two (logo and first picture)
// load at once, the rest lazily; a JPEG is offered as WebP beside it, and the copy is a real
// WebP picture of the same size.
TEST(MobileSiteTest, PicturesCarryTheirSizeLoadLazilyBelowTheFirstAndOfferWebp) {
  const MemorySiteSource source = MobileBranch(QStringLiteral("Modern Normal"));
  struct Case {
    const char* page;
    int min_pictures;
  };
  for (const bool preview : {true, false}) {
    auto run = RunMobile(source, preview);
    const QString ext = preview ? QStringLiteral(".htm") : QStringLiteral(".php");
    for (const Case& c : {Case{"index", 2}, Case{"neu", 3}, Case{"neu1", 2}, Case{"haus", 2}}) {
      SCOPED_TRACE(QString(QLatin1String(c.page) + ext).toStdString());
      const QString page = run->Text(QStringLiteral("mobil/") + QLatin1String(c.page) + ext);
      QStringList images;
      QRegularExpressionMatchIterator it =
          QRegularExpression(QStringLiteral("<img [^>]*>")).globalMatch(page);
      while (it.hasNext()) images << it.next().captured(0);
      // The hidden further pictures are loaded by their button, as before.
      images.erase(std::remove_if(images.begin(), images.end(),
                                  [](const QString& i) { return i.contains("preload.gif"); }),
                   images.end());
      ASSERT_GE(images.size(), c.min_pictures);
      for (int i = 0; i < images.size(); ++i) {
        SCOPED_TRACE(images[i].toStdString());
        EXPECT_TRUE(images[i].contains(
            QRegularExpression(" width=\"[1-9][0-9]*\" height=\"[1-9][0-9]*\"")));
        EXPECT_EQ(images[i].contains(" loading=\"lazy\" decoding=\"async\""), i >= 2);
      }
    }
    const QString detail = run->Text(QStringLiteral("mobil/neu1") + ext);
    const QString up = preview ? QStringLiteral("file:///") +
                                     QString(run->site()).remove(QRegularExpression("^/+"))
                               : QStringLiteral("../");
    EXPECT_TRUE(
        detail.contains(QStringLiteral("<picture><source type=\"image/webp\" srcset=\"") + up +
                        QStringLiteral("images/neu-1.webp\">\r\n<img class=\"hauptbild\"")));
    const QByteArray webp = run->dir.Read(QStringLiteral("site/images/neu-1.webp"));
    ASSERT_FALSE(webp.isEmpty());
    EXPECT_TRUE(webp.startsWith("RIFF") && webp.mid(8, 4) == "WEBP");
    const imaging::PictureInfo info = imaging::ReadPictureInfo(webp);
    const imaging::PictureInfo jpeg =
        imaging::ReadPictureInfo(run->dir.Read(QStringLiteral("site/images/neu-1.jpg")));
    EXPECT_EQ(info.width, jpeg.width);
    EXPECT_EQ(info.height, jpeg.height);
    // A PNG is offered as it is.
    EXPECT_FALSE(run->Exists(QStringLiteral("images/neu-3.webp")));
  }
}

// Tables in memory that say when they change, as the table files do, so that the picture
// index vouches for the pictures of the last run; counts the reads of every picture.
class CountingBranch : public MemorySiteSource {
 public:
  explicit CountingBranch(const MemorySiteSource& tables) : MemorySiteSource(tables) {}
  QString Identity() const override { return QStringLiteral("/filiale/12345"); }
  QByteArray TableStamp(const QString&) const override { return "1"; }
  QByteArray Blob(const QString& table, qint64 key, const QString& field) const override {
    {
      std::lock_guard lock(mutex_);
      ++reads[table + QLatin1Char('/') + QString::number(key) + QLatin1Char('/') + field];
    }
    return MemorySiteSource::Blob(table, key, field);
  }
  mutable QHash<QString, int> reads;

 private:
  mutable std::mutex mutex_;
};

// After a run that knows the pictures (a preview), the publishing form into an empty folder
// reads each vehicle picture once, where it is written, and the column's picture once for all
// pages, and takes the WebP copies from the cache without their pictures; a run into a
// folder that holds everything reads none of the vehicles' pictures.
TEST(MobileSiteTest, KnownPicturesAreReadOnceAndTheirWebpCopiesComeFromTheCache) {
  CountingBranch source(MobileBranch(QStringLiteral("Modern Normal")));
  karvista::testing::TempDir dir;
  auto scaler = MakeImagingScaler(dir.File(QStringLiteral("cache")), 64 * 1024 * 1024);
  const auto run = [&](const QString& folder) {
    SiteRunSettings settings = Settings(dir.File(folder), false);
    GenerationHost host;
    base::RecordingProgress progress;
    source.reads.clear();
    GenerateSite(source, host, progress, scaler.get(), settings, "start");
  };
  run(QStringLiteral("erste/"));
  ASSERT_TRUE(QFile::exists(dir.File(QStringLiteral("erste/images/neu-1.webp"))));
  run(QStringLiteral("zweite/"));
  EXPECT_FALSE(source.reads.isEmpty());
  for (auto it = source.reads.cbegin(); it != source.reads.cend(); ++it) {
    if (QRegularExpression(QStringLiteral("^(w?neu|w?geb|tl|tr)/")).match(it.key()).hasMatch()) {
      EXPECT_EQ(it.value(), 1) << it.key().toStdString();
    }
  }
  EXPECT_EQ(source.reads.value(QStringLiteral("tl/1/Bild")), 1);
  for (const char* name : {"images/neu-1.jpg", "images/neu-1.webp", "mobil/neu1.php"}) {
    const QString rel = QString::fromLatin1(name);
    EXPECT_EQ(dir.Read(QStringLiteral("zweite/") + rel), dir.Read(QStringLiteral("erste/") + rel))
        << name;
  }
  run(QStringLiteral("zweite/"));
  for (const char* picture : {"neu/1/Bild", "wneu/1/Bild", "geb/1/Bild"})
    EXPECT_EQ(source.reads.value(QString::fromLatin1(picture)), 0) << picture;
}

// WebP holds at most 16383 pixels a side: a wider panorama is offered as its JPEG alone, with
// no <source> that would lead to a missing file.
TEST(MobileSiteTest, APanoramaTooWideForWebpIsOfferedAsJpegAlone) {
  MemorySiteSource source = MobileBranch(QStringLiteral("Modern Normal"));
  const qint64 first = source.Rows(QStringLiteral("neu")).front().key();
  source.Update(QStringLiteral("neu"), first,
                {{"Bild", TestPicture(16400, 24, "JPG")}, {"Breite", 16400}, {"Hoehe", 24}});
  auto run = RunMobile(source, false);
  const QString detail = run->Text(QStringLiteral("mobil/neu1.php"));
  EXPECT_TRUE(detail.contains(QStringLiteral("<img class=\"hauptbild\"")));
  EXPECT_FALSE(detail.contains(QStringLiteral("image/webp")));
  EXPECT_TRUE(run->Exists(QStringLiteral("images/neu-1.jpg")));
  EXPECT_FALSE(run->Exists(QStringLiteral("images/neu-1.webp")));
}

TEST(MobileSiteTest, PricesGetOneThousandsSeparator) {
  const struct {
    const char* price;
    const char* text;
  } cases[] = {{"999", "999,- Euro"},
               {"1000", "1.000,- Euro"},
               {"12500", "12.500,- Euro"},
               {"1250000", "1250.000,- Euro"}};
  for (const auto& c : cases) EXPECT_EQ(MobilePriceText(c.price), QString::fromUtf8(c.text));
}

TEST(MobileSiteTest, TheAppointmentPageIsWrittenAndLinkedOnlyWhenItsRowIsActive) {
  MemorySiteSource source = MobileBranch(QStringLiteral("Modern Normal"));
  {
    auto run = RunMobile(source, false);
    const QString page = run->Text(QStringLiteral("mobil/termin.php"));
    EXPECT_TRUE(page.contains("<form method=\"POST\" action=\"qv2mail.php\" id=\"Form1\""));
    EXPECT_TRUE(page.contains("value=\"Inspektion\""));
    EXPECT_TRUE(page.contains("value=\"Reifenwechsel\""));
    for (const char* field : {"name=\"name\"", "name=\"mail\"", "name=\"tel\"", "name=\"datum\"",
                              "name=\"text\"", "name=\"empfaenger\" value=\"12345\""})
      EXPECT_TRUE(page.contains(QLatin1String(field))) << field;
    EXPECT_TRUE(page.contains("<input type=\"hidden\" name=\"mailtyp\" value=\"Termin\">"));
    EXPECT_TRUE(page.contains("$(\"#Form1\").validate();"));
    EXPECT_TRUE(run->Text(QStringLiteral("mobil/index.php"))
                    .contains("<a href=\"termin.php\" data-transition=\"slide\">Termin</a>"));
  }
  SetMenuActive(source, 43, false);
  auto run = RunMobile(source, false);
  EXPECT_FALSE(run->Exists(QStringLiteral("mobil/termin.php")));
  EXPECT_FALSE(run->Text(QStringLiteral("mobil/index.php")).contains("termin.php"));
}

TEST(MobileSiteTest, ContactFormsPostToTheMailScriptOrInPreviewToTheMobileNoMailPage) {
  const MemorySiteSource source = MobileBranch(QStringLiteral("Modern Normal"));
  auto preview = RunMobile(source, true);
  const QString page = preview->Text(QStringLiteral("mobil/meinung.htm"));
  EXPECT_EQ(page.count(QLatin1String("action=\"nomail.htm\"")), 2);
  EXPECT_TRUE(page.contains("id=\"Form1\""));
  EXPECT_TRUE(page.contains("id=\"FormT\""));
  EXPECT_TRUE(page.contains("<input type=\"hidden\" name=\"mailtyp\" value=\"Bestellung\">"));
  EXPECT_TRUE(page.contains("<script src=\"../js/jquery.validate.js\"></script>"));
  EXPECT_TRUE(page.contains("<script src=\"../js/messages_de.js\"></script>"));
  EXPECT_TRUE(preview->Text(QStringLiteral("mobil/nomail.htm"))
                  .contains("<h2>In der Vorschau kann Karvista keine Mails verschicken</h2>"));
  auto published = RunMobile(source, false);
  EXPECT_EQ(published->Text(QStringLiteral("mobil/meinung.php")).count("action=\"qv2mail.php\""),
            2);
  EXPECT_FALSE(published->Exists(QStringLiteral("mobil/nomail.htm")));
  EXPECT_FALSE(published->Exists(QStringLiteral("mobil/nomail.php")));
}

TEST(MobileSiteTest, ThePreviewNoExternPageIsAlwaysWritten) {
  const MemorySiteSource source = MobileBranch(QStringLiteral("Modern Normal"));
  for (const bool preview : {true, false}) {
    auto run = RunMobile(source, preview);
    const QString page = run->Text(QStringLiteral("mobil/noextern.htm"));
    EXPECT_TRUE(page.contains("<title>Mobile Vorschau</title>"));
    EXPECT_TRUE(page.contains("<h1>Mobile Vorschau</h1><br>"));
    EXPECT_TRUE(page.contains(
        "<h2>In dieser Vorschau können nur die mobilen Seiten angezeigt werden!<br><br><a "
        "href=\"index.htm\">Zurück</a></h2>"));
    EXPECT_FALSE(page.contains("<?php"));
  }
}

TEST(MobileSiteTest, InactivePagesHaveNoMobilePage) {
  MemorySiteSource source = MobileBranch(QStringLiteral("Modern Normal"));
  for (int nr : {1, 2, 3, 4, 5, 6, 16, 17, 21, 22, 34, 43}) SetMenuActive(source, nr, false);
  auto run = RunMobile(source, true);
  EXPECT_EQ(run->MobilePages(),
            QStringList({"mobil/datenschutz.htm", "mobil/impressum.htm", "mobil/index.htm",
                         "mobil/meinung.htm", "mobil/noextern.htm", "mobil/nomail.htm"}));
}

// The whole run: the desktop writers and the mobile site share one folder and one set of
// pictures.
TEST(MobileSiteTest, AGenerationRunWritesTheMobileSiteBesideTheDesktopSite) {
  const MemorySiteSource source = MobileBranch(QStringLiteral("Modern Quer"));
  karvista::testing::TempDir dir;
  base::RecordingProgress progress;
  GenerationHost host;
  auto scaler = MakeImagingScaler(QString(), 0);
  const GenerationResult result = GenerateSite(source, host, progress, scaler.get(),
                                               Settings(dir.path() + "site/", true), "start");
  for (const char* file : {"mobil/index.htm", "mobil/neu.htm", "mobil/neu1.htm", "mobil/neu3.htm",
                           "mobil/geb.htm", "mobil/termin.htm", "mobil/gesichert/index.htm",
                           "mobil/noextern.htm", "images/neu-1.jpg", "images/neu-1-1.jpg"})
    EXPECT_TRUE(result.written_files.contains(QLatin1String(file))) << file;
  const QString index = QString::fromUtf8(dir.Read("site/mobil/index.htm"));
  // The menu of the layout with groups, in collapsibles; the preview loads pages directly.
  EXPECT_TRUE(
      index.contains("<div data-role=\"collapsible\">\r\n<h2>Fahrzeuge</h2>\r\n"
                     "<ul data-role=\"listview\">\r\n<li><a data-ajax=\"false\" "
                     "href=\"neu.htm\"  data-transition=\"slide\">Neuwagen</a></li>"));
  EXPECT_FALSE(index.contains("<?php"));
}

}  // namespace
}  // namespace karvista::generator
