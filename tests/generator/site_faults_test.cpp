#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include "base/progress.h"
#include "generator/link_templates.h"
#include "generator/picture_scaler.h"
#include "generator/site_builders.h"
#include "generator/site_generator.h"
#include "generator/vehicle_pages.h"
#include "support/temp_dir.h"

// Faults found when the sample site was tried as a visitor would: each case here is one of
// them, run through whole generation runs.
namespace karvista::generator {
namespace {

using karvista::testing::TempDir;

struct SiteRun {
  TempDir dir;
  QString site() const { return dir.path() + QStringLiteral("site/"); }
  QString Text(const QString& rel) const {
    return QString::fromUtf8(dir.Read(QStringLiteral("site/") + rel));
  }
  bool Exists(const QString& rel) const { return QFileInfo::exists(site() + rel); }
  QStringList Files(const QString& suffix) const {
    QStringList files;
    QDirIterator it(site(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString rel = QDir(site()).relativeFilePath(it.next());
      if (rel.endsWith(suffix)) files << rel;
    }
    return files;
  }
};

std::unique_ptr<SiteRun> Generate(const SiteSource& source, bool preview,
                                  const QString& url = QStringLiteral("www.sonnenberg.example"),
                                  const QByteArray& ablink = QByteArray()) {
  auto run = std::make_unique<SiteRun>();
  SiteRunSettings settings;
  settings.preview_mode = preview;
  settings.site_directory = run->site();
  settings.current_site_url = url;
  settings.customer_number = QStringLiteral("12345");
  settings.now = QDateTime(QDate(2026, 5, 1), QTime(10, 0));
  if (!ablink.isEmpty()) {
    run->dir.Write(QStringLiteral("ablink.dat"), ablink);
    settings.link_templates_path = run->dir.File(QStringLiteral("ablink.dat"));
  }
  GenerationHost host;
  base::NullProgress progress;
  auto scaler = MakeImagingScaler(QString(), 0);
  GenerateSite(source, host, progress, scaler.get(), settings, QStringLiteral("start"));
  return run;
}

qint64 MenuKey(const MemorySiteSource& s, int nr) {
  for (const SiteRow& row : s.Rows(QStringLiteral("menu")))
    if (row.Int(QStringLiteral("nr")) == nr) return row.key();
  return -1;
}

// The privacy statement an older editor saved as RTF.
TEST(SiteFaultsTest, PrivacyTextStoredAsRtfShowsItsTextOnEverySite) {
  const QString rtf = QStringLiteral(
      "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\\f0\\fs20 "
      "Wir speichern Ihre Daten nur f\\'fcr Ihre Anfrage.\\par Auskunft & L\\'f6schung "
      "jederzeit.\\par }");
  for (const char* layout : {"Modern Normal", "Classic"}) {
    SCOPED_TRACE(layout);
    MemorySiteSource s = testing::SmallBranch(QLatin1String(layout));
    s.SetSingle(QStringLiteral("allgemein"), {{"ds", rtf}});
    auto run = Generate(s, true);
    for (const char* page : {"datenschutz.htm", "mobil/datenschutz.htm"}) {
      SCOPED_TRACE(page);
      QString text = run->Text(QLatin1String(page));
      if (text.isEmpty()) continue;
      if (QLatin1String(page) == QLatin1String("datenschutz.htm") &&
          QLatin1String(layout) == QLatin1String("Classic")) {
        QFile f(run->site() + page);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        text = QString::fromLatin1(f.readAll());  // windows-1252 pages
      }
      EXPECT_FALSE(text.contains(QLatin1String("rtf1")));
      EXPECT_FALSE(text.contains(QLatin1String("\\par")));
      EXPECT_TRUE(
          text.contains(QStringLiteral("Wir speichern Ihre Daten nur für Ihre Anfrage.<br")));
      EXPECT_TRUE(text.contains(QStringLiteral("Auskunft &amp; Löschung jederzeit.<br")));
    }
  }
}

// A mobile page of a run that writes ".htm" pages (a classic publication after a preview)
// is sent as it is: no PHP.
TEST(SiteFaultsTest, HtmPagesOfAPublishingRunCarryNoPhp) {
  {
    // The classic run keeps the extension of the last modern run: a preview's ".htm".
    MemorySiteSource modern = testing::SmallBranch();
    Generate(modern, true);
  }
  MemorySiteSource s = testing::SmallBranch(QStringLiteral("Classic"));
  auto run = Generate(s, false);
  const QStringList pages = run->Files(QStringLiteral(".htm"));
  ASSERT_TRUE(pages.contains(QStringLiteral("mobil/index.htm")));
  for (const QString& page : pages) {
    SCOPED_TRACE(page.toStdString());
    EXPECT_FALSE(run->Text(page).contains(QLatin1String("<?")));
  }
}

// Every wording of the legal note on fuel consumption is the one of the offer pages.
TEST(SiteFaultsTest, ConsumptionNoteHasOneWordingOnEverySite) {
  MemorySiteSource s = testing::SmallBranch();
  const qint64 car = s.Rows(QStringLiteral("geb")).front().key();
  s.Update(QStringLiteral("geb"), car, {{"CO2Zusatz", true}});
  auto run = Generate(s, true);
  const QString lines = ConsumptionNoteLines().join(QStringLiteral("\r\n"));
  EXPECT_TRUE(run->Text(QStringLiteral("geb.htm")).contains(lines));
  EXPECT_TRUE(run->Text(QStringLiteral("mobil/geb1.htm")).contains(lines));
  MemorySiteSource classic = testing::SmallBranch(QStringLiteral("Classic"));
  classic.Update(QStringLiteral("geb"), car, {{"CO2Zusatz", true}});
  auto classic_run = Generate(classic, true);
  QFile f(classic_run->site() + QStringLiteral("geb.htm"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromLatin1(f.readAll()).contains(lines));  // windows-1252
}

// 404 and the sitemap page have no mobile page; every other page's mobile link exists.
TEST(SiteFaultsTest, MobileLinksLeadOnlyToMobilePagesThatExist) {
  auto run = Generate(testing::SmallBranch(), false);
  const QRegularExpression link(
      QStringLiteral("(?:href=\"http://www\\.sonnenberg\\.example/mobil/|Location: "
                     "http://www\\.sonnenberg\\.example/mobil/|href=\"/mobil/)([^\"'?]+)"));
  int checked = 0;
  for (const QString& page : run->Files(QStringLiteral(".php"))) {
    if (page.startsWith(QLatin1String("mobil/"))) continue;
    // The thank-you page's mobile form is the kit's mobil/mail.php.
    if (page == QLatin1String("mail.php")) continue;
    auto it = link.globalMatch(run->Text(page));
    while (it.hasNext()) {
      const QString target = QStringLiteral("mobil/") + it.next().captured(1);
      EXPECT_TRUE(run->Exists(target)) << page.toStdString() << " -> " << target.toStdString();
      ++checked;
    }
  }
  EXPECT_GT(checked, 20);
  for (const char* page : {"404.php", "sitemap.php"}) {
    EXPECT_FALSE(run->Text(QLatin1String(page)).contains(QLatin1String("/mobil/"))) << page;
  }
}

// A link entry whose type has no template leads to its own address.
TEST(SiteFaultsTest, LinkTypeWithoutTemplateLeadsToItsAddress) {
  LinkTemplates templates;
  templates.Set(QStringLiteral("Link"), QStringLiteral("21"), QStringLiteral("[url]"));
  const LinkEntry entry = BuildLinkEntry(templates, 7, QStringLiteral("www.anbieter.example/x"),
                                         QString(), QStringLiteral("Anbieter"));
  EXPECT_EQ(entry.href, QStringLiteral("http://www.anbieter.example/x"));
  EXPECT_FALSE(entry.line.contains(QLatin1String("Fenster('',")));
  // A type with its template still opens its pop-up.
  templates.Set(QStringLiteral("Link"), QStringLiteral("7"),
                QStringLiteral("http://b.example/[kdnr]"));
  EXPECT_TRUE(BuildLinkEntry(templates, 7, QString(), QStringLiteral("K1"), QStringLiteral("B"))
                  .href.startsWith(QLatin1String("Javascript:Fenster('http://b.example/K1','")));
}

// The classic banner's logo row fits its frame above the separator bar, and a menu
// button fits the menu frame.
TEST(SiteFaultsTest, ClassicBannerAndMenuButtonsFitTheirFrames) {
  MemorySiteSource s = testing::SmallBranch(QStringLiteral("Classic"));
  s.SetSingle(QStringLiteral("lay"), {{"HeaderHoehe", 120},
                                      {"HoeheBalken", 6},
                                      {"Abstand", 10},
                                      {"LogoHoehe", 100},
                                      {"Bild", testing::TestPicture(200, 100)},
                                      {"Breite", 200},
                                      {"Hoehe", 100},
                                      {"MenuBreite", 180},
                                      {"ButtonBreite", 170},
                                      {"AbstandMenuText", 6},
                                      {"MenuRahmenStaerke", 2}});
  auto run = Generate(s, true);
  QFile header(run->site() + QStringLiteral("header.htm"));
  ASSERT_TRUE(header.open(QIODevice::ReadOnly));
  const QString banner = QString::fromLatin1(header.readAll());
  const QRegularExpression padding(QStringLiteral("style=\"padding:(\\d+)px[^\"]*\"><img SRC"));
  const auto m = padding.match(banner);
  ASSERT_TRUE(m.hasMatch()) << banner.toStdString();
  EXPECT_LE(100 + 2 * m.captured(1).toInt(), 120 - 6);
  QFile nav(run->site() + QStringLiteral("navframe.htm"));
  ASSERT_TRUE(nav.open(QIODevice::ReadOnly));
  const QString menu = QString::fromLatin1(nav.readAll());
  // The button's width holds its padding and border and never exceeds the frame.
  EXPECT_TRUE(menu.contains(QLatin1String("box-sizing:border-box; max-width:100%;")));
}

// The kit's menu sheet of "Modern Quer" carries only colours that var4.css sets again.
TEST(SiteFaultsTest, KitMenuSheetCarriesNoColourTheDealersSheetLeavesStanding) {
  // The kit as delivered, beside the tests in the source tree.
  QFile kit(QStringLiteral(TEST_DATA_DIR "/../../share/webspace/css/menu4.css"));
  ASSERT_TRUE(kit.open(QIODevice::ReadOnly));
  QString kit_css = QString::fromUtf8(kit.readAll());
  kit_css.remove(QRegularExpression(QStringLiteral("@charset[^;]*;")));
  auto run = Generate(testing::SmallBranch(QStringLiteral("Modern Quer")), true);
  const QString var = run->Text(QStringLiteral("css/var4.css"));
  ASSERT_FALSE(var.isEmpty());
  // selector -> properties var4.css sets for it.
  QMultiHash<QString, QString> set;
  const QRegularExpression rule(QStringLiteral("([^{}]+)\\{([^}]*)\\}"));
  auto rules = rule.globalMatch(var);
  while (rules.hasNext()) {
    const auto r = rules.next();
    for (const QString& sel : r.captured(1).split(QLatin1Char(',')))
      for (const QString& decl : r.captured(2).split(QLatin1Char(';')))
        set.insert(sel.simplified(), decl.section(QLatin1Char(':'), 0, 0).trimmed());
  }
  const QRegularExpression colour(QStringLiteral("#[0-9a-fA-F]{3,6}\\b|rgba?\\("));
  QString stripped = kit_css;
  stripped.remove(QRegularExpression(QStringLiteral("/\\*.*?\\*/"),
                                     QRegularExpression::DotMatchesEverythingOption));
  auto kit_rules = rule.globalMatch(stripped);
  while (kit_rules.hasNext()) {
    const auto r = kit_rules.next();
    for (const QString& decl : r.captured(2).split(QLatin1Char(';'))) {
      if (!colour.match(decl).hasMatch()) continue;
      const QString property = decl.section(QLatin1Char(':'), 0, 0).trimmed();
      for (const QString& sel : r.captured(1).split(QLatin1Char(','))) {
        const QString selector = sel.simplified();
        EXPECT_TRUE(set.values(selector).contains(property))
            << selector.toStdString() << " { " << decl.trimmed().toStdString() << " }";
      }
    }
  }
}

// Pictures and picture links have names; the mobile pages name their language, have a
// description and let the visitor zoom.
TEST(SiteFaultsTest, EveryPictureHasAnAltTextAndMobilePagesAreAccessible) {
  for (const char* layout : {"Modern Normal", "Classic"}) {
    SCOPED_TRACE(layout);
    auto run = Generate(testing::SmallBranch(QLatin1String(layout)), true);
    const QRegularExpression img(QStringLiteral("<img\\b[^>]*>"),
                                 QRegularExpression::CaseInsensitiveOption);
    int pictures = 0;
    for (const QString& page : run->Files(QStringLiteral(".htm"))) {
      QFile f(run->site() + page);
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      auto it = img.globalMatch(QString::fromLatin1(f.readAll()));
      while (it.hasNext()) {
        const QString tag = it.next().captured(0);
        EXPECT_TRUE(tag.contains(QLatin1String(" alt=\""), Qt::CaseInsensitive))
            << page.toStdString() << ": " << tag.toStdString();
        ++pictures;
      }
    }
    EXPECT_GT(pictures, 10);
  }
  auto run = Generate(testing::SmallBranch(), false);
  for (const char* page : {"mobil/index.php", "mobil/geb.php", "mobil/meinung.php"}) {
    SCOPED_TRACE(page);
    const QString text = run->Text(QLatin1String(page));
    EXPECT_TRUE(text.contains(QLatin1String("<html lang=\"de\">")));
    EXPECT_TRUE(text.contains(QLatin1String("<meta name=\"description\" content=\"")));
    EXPECT_FALSE(text.contains(QLatin1String("user-scalable=no")));
    EXPECT_EQ(text.count(QLatin1String("data-position=\"fixed\" data-disable-page-zoom=\"false\"")),
              2);
  }
}

// Without a site address no page names "http:///"; with one the links are absolute.
TEST(SiteFaultsTest, NoAbsoluteLinksWithoutASiteAddress) {
  for (const bool preview : {true, false}) {
    for (const char* url : {"", "  ", "http://", "www.x.example'); system('id'); //"}) {
      SCOPED_TRACE(std::string(url) + (preview ? " preview" : " publish"));
      auto run = Generate(testing::SmallBranch(), preview, QLatin1String(url));
      for (const QString& page :
           run->Files(preview ? QStringLiteral(".htm") : QStringLiteral(".php"))) {
        const QString text = run->Text(page);
        EXPECT_FALSE(text.contains(QLatin1String("http:///"))) << page.toStdString();
        EXPECT_FALSE(text.contains(QLatin1String("system("))) << page.toStdString();
      }
      EXPECT_FALSE(run->Exists(QStringLiteral("12345.xml")));
    }
  }
  auto run =
      Generate(testing::SmallBranch(), false, QStringLiteral("http://www.sonnenberg.example/"));
  EXPECT_TRUE(
      run->Text(QStringLiteral("mobil/index.php"))
          .contains(QLatin1String(
              "<link rel=\"canonical\" href=\"http://www.sonnenberg.example/index.php\">")));
  EXPECT_TRUE(run->Exists(QStringLiteral("12345.xml")));
}

// Only a value that is a telephone number gets a call button.
TEST(SiteFaultsTest, OnlyTelephoneNumbersGetACallButton) {
  const struct {
    const char* value;
    const char* dial;  // nullptr: no call button
  } cases[] = {{"Tel. 0761 / 12 34-0", "076112340"}, {"Telefon: +49 761 1234", "+497611234"},
               {"(0761) 55 66 77", "0761556677"},    {"Mo-Fr 8-18 Uhr, Sa 9-13 Uhr", nullptr},
               {"info@sonnenberg.example", nullptr}, {"Tel. 12", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    MemorySiteSource s = testing::SmallBranch();
    s.SetSingle(QStringLiteral("allgemein"), {{"T1", QLatin1String(c.value)}, {"T2", QString()}});
    auto run = Generate(s, true);
    const QString index = run->Text(QStringLiteral("mobil/index.htm"));
    if (c.dial)
      EXPECT_TRUE(index.contains(QStringLiteral("<a href=\"tel:%1\"").arg(QLatin1String(c.dial))));
    else
      EXPECT_FALSE(index.contains(QLatin1String("href=\"tel:")));
  }
}

// A group heading without entries is left out of the mobile menu.
TEST(SiteFaultsTest, MobileMenuLeavesOutEmptyGroups) {
  MemorySiteSource s = testing::SmallBranch(QStringLiteral("Modern Untermenu"));
  // "Angebote" heads the free pages; none of them is active any more.
  s.Update(QStringLiteral("menu"), MenuKey(s, 6), {{"aktiv", false}});
  auto run = Generate(s, true);
  const QString index = run->Text(QStringLiteral("mobil/index.htm"));
  EXPECT_FALSE(index.contains(QLatin1String("<h2>Angebote</h2>")));
  EXPECT_TRUE(index.contains(QLatin1String("<h2>Fahrzeuge</h2>")));
}

}  // namespace
}  // namespace karvista::generator
