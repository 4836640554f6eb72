#include <gtest/gtest.h>

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "base/progress.h"
#include "generator/picture_scaler.h"
#include "generator/site_builders.h"
#include "generator/site_generator.h"
#include "generator/structured_data.h"
#include "support/temp_dir.h"

namespace karvista::generator {
namespace {

// A dealer's text that would end the script element, break out of an attribute or the JSON
// string if it went in unescaped.
const QString kHostileName =
    QStringLiteral("Golf </script><script>alert(1)</script> \"GTI\" Größe & Co") + QChar(0x2028) +
    QStringLiteral("<!--");

struct SiteRun {
  karvista::testing::TempDir dir;
  base::RecordingProgress progress;
  QString site() const { return dir.path() + QStringLiteral("site/"); }
  QString Text(const QString& rel) const {
    return QString::fromUtf8(dir.Read(QStringLiteral("site/") + rel));
  }
};

MemorySiteSource BranchWithHostileVehicle() {
  MemorySiteSource s = testing::SmallBranch();
  s.Add("geb", {{"Hersteller", "VW"},
                {"Bezeichnung", kHostileName},
                {"KW", 110},
                {"KM", 45000},
                {"Erst", "07/2020"},
                {"verbrauch", "6,4 l/100 km"},
                {"co2", "146 g/km"},
                {"Farbe", "Grün"},
                {"Preis", 12500},
                {"Bild", testing::TestPicture(320, 240, "PNG", 7)},
                {"Bild-Pfad", "gti.png"},
                {"Breite", 320},
                {"Hoehe", 240}});
  s.Add("geb", {{"Bezeichnung", "Geparkt"}, {"Preis", 1}, {"Geparkt", true}});
  return s;
}

std::unique_ptr<SiteRun> Generate(const SiteSource& source, bool preview, bool https) {
  auto run = std::make_unique<SiteRun>();
  SiteRunSettings settings;
  settings.preview_mode = preview;
  settings.site_directory = run->site();
  settings.current_site_url = QStringLiteral("www.sonnenberg.example");
  settings.customer_number = QStringLiteral("12345");
  settings.https = https;
  settings.now = QDateTime(QDate(2026, 5, 1), QTime(10, 0));
  GenerationHost host;
  auto scaler = MakeImagingScaler(QString(), 0);
  GenerateSite(source, host, run->progress, scaler.get(), settings, "start");
  return run;
}

// Every JSON-LD element of a page, parsed. A parse failure or an element that a "</" inside
// had cut short fails the test.
std::vector<QJsonObject> StructuredData(const QString& page) {
  static const QRegularExpression element(
      QStringLiteral("<script type=\"application/ld\\+json\">(.*?)</script>"));
  std::vector<QJsonObject> out;
  for (auto it = element.globalMatch(page); it.hasNext();) {
    const QString json = it.next().captured(1);
    EXPECT_FALSE(json.contains(QLatin1String("</"))) << json.toStdString();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json.toStdString();
    out.push_back(doc.object());
  }
  return out;
}

QJsonObject FindOfType(const std::vector<QJsonObject>& data, const char* type,
                       const QString& name = QString()) {
  for (const QJsonObject& o : data)
    if (o.value(QStringLiteral("@type")).toString() == QLatin1String(type) &&
        (name.isEmpty() || o.value(QStringLiteral("name")).toString() == name))
      return o;
  return {};
}

QString Meta(const QString& page, const QString& attribute, const QString& name) {
  const QRegularExpression meta(QStringLiteral("<meta %1=\"%2\" content=\"([^\"]*)\"")
                                    .arg(attribute, QRegularExpression::escape(name)));
  return meta.match(page).captured(1);
}

TEST(ScriptSafeJsonTest, NothingInsideCanEndTheElementAndTheTextComesBackWhole) {
  const QString kTexts[] = {QStringLiteral("</script>"),
                            QStringLiteral("a \"b\" 'c'"),
                            QStringLiteral("Größe Übergabe ß"),
                            QStringLiteral("x & y <!-- z"),
                            QString(QChar(0x2028)) + QChar(0x2029),
                            kHostileName};
  for (const QString& text : kTexts) {
    const QString json = ScriptSafeJson(QJsonObject{{QStringLiteral("name"), text}});
    EXPECT_FALSE(json.contains(QLatin1Char('<'))) << json.toStdString();
    EXPECT_FALSE(json.contains(QLatin1Char('&'))) << json.toStdString();
    EXPECT_FALSE(json.contains(QChar(0x2028)) || json.contains(QChar(0x2029)));
    const QJsonObject back = QJsonDocument::fromJson(json.toUtf8()).object();
    EXPECT_EQ(back.value(QStringLiteral("name")).toString(), text) << json.toStdString();
  }
}

TEST(StructuredDataTest, TheVehiclePagesCarryEachPublishedCarWithItsOffer) {
  const MemorySiteSource source = BranchWithHostileVehicle();
  const auto run = Generate(source, false, true);
  for (const QString& page : {QStringLiteral("geb.php"), QStringLiteral("mobil/geb4.php")}) {
    SCOPED_TRACE(page.toStdString());
    const QString html = run->Text(page);
    // The hostile name closes no element: each script element opened is closed once.
    EXPECT_EQ(html.count(QStringLiteral("<script")), html.count(QStringLiteral("</script>")));
    const QJsonObject car =
        FindOfType(StructuredData(html), "Car", QStringLiteral("VW ") + kHostileName);
    ASSERT_FALSE(car.isEmpty());
    EXPECT_EQ(car.value(QStringLiteral("model")).toString(), kHostileName);
    EXPECT_EQ(car.value(QStringLiteral("brand"))[QStringLiteral("name")].toString(), "VW");
    EXPECT_EQ(car.value(QStringLiteral("color")).toString(), QStringLiteral("Grün"));
    EXPECT_EQ(car.value(QStringLiteral("dateVehicleFirstRegistered")).toString(), "2020-07");
    EXPECT_EQ(car.value(QStringLiteral("itemCondition")).toString(),
              "https://schema.org/UsedCondition");
    EXPECT_EQ(car.value(QStringLiteral("mileageFromOdometer")).toObject(),
              (QJsonObject{{"@type", "QuantitativeValue"}, {"value", 45000}, {"unitCode", "KMT"}}));
    EXPECT_EQ(car.value(QStringLiteral(
                  "vehicleEngine"))[QStringLiteral("enginePower")][QStringLiteral("value")]
                  .toInt(),
              110);
    EXPECT_DOUBLE_EQ(
        car.value(QStringLiteral("fuelConsumption"))[QStringLiteral("value")].toDouble(), 6.4);
    EXPECT_EQ(car.value(QStringLiteral("emissionsCO2")).toInt(), 146);
    EXPECT_EQ(car.value(QStringLiteral("image")).toString(),
              QStringLiteral("https://www.sonnenberg.example/images/geb-4.png"));
    const QJsonObject offer = car.value(QStringLiteral("offers")).toObject();
    EXPECT_EQ(offer.value(QStringLiteral("price")).toInt(), 12500);
    EXPECT_EQ(offer.value(QStringLiteral("priceCurrency")).toString(), "EUR");
    EXPECT_EQ(offer.value(QStringLiteral("availability")).toString(), "https://schema.org/InStock");
    EXPECT_EQ(offer.value(QStringLiteral("seller"))[QStringLiteral("@id")].toString(),
              "https://www.sonnenberg.example/#autohaus");
  }
  // The parked vehicle of the branch is not offered.
  for (const QJsonObject& o : StructuredData(run->Text(QStringLiteral("geb.php"))))
    EXPECT_NE(o.value(QStringLiteral("name")).toString(), QStringLiteral("Geparkt"));
}

TEST(StructuredDataTest, TheDealerStandsOnTheStartAndContactPagesOnly) {
  const MemorySiteSource source = testing::SmallBranch();
  const auto run = Generate(source, false, false);
  for (const char* page : {"index.php", "meinung.php", "mobil/index.php", "mobil/meinung.php"}) {
    SCOPED_TRACE(page);
    const QJsonObject dealer =
        FindOfType(StructuredData(run->Text(QString::fromLatin1(page))), "AutoDealer");
    ASSERT_FALSE(dealer.isEmpty());
    EXPECT_EQ(dealer.value(QStringLiteral("url")).toString(), "http://www.sonnenberg.example/");
    EXPECT_FALSE(dealer.value(QStringLiteral("name")).toString().isEmpty());
    EXPECT_FALSE(dealer.value(QStringLiteral("telephone")).toString().isEmpty());
    EXPECT_FALSE(dealer.value(QStringLiteral("email")).toString().isEmpty());
    EXPECT_FALSE(dealer.value(QStringLiteral("address"))[QStringLiteral("streetAddress")]
                     .toString()
                     .isEmpty());
    EXPECT_FALSE(dealer.value(QStringLiteral("openingHoursSpecification")).toArray().isEmpty());
  }
  for (const char* page : {"haus.php", "impressum.php", "mobil/haus.php"})
    EXPECT_TRUE(
        FindOfType(StructuredData(run->Text(QString::fromLatin1(page))), "AutoDealer").isEmpty())
        << page;
}

// "Webseite über HTTPS": every absolute address of the published site changes its scheme.
TEST(HttpsSiteTest, TheSchemeFollowsTheBranchSettingEverywhere) {
  const MemorySiteSource source = BranchWithHostileVehicle();
  for (const bool https : {false, true}) {
    SCOPED_TRACE(https ? "https" : "http");
    const auto run = Generate(source, false, https);
    const QString root = (https ? QStringLiteral("https://") : QStringLiteral("http://")) +
                         QStringLiteral("www.sonnenberg.example");
    const QString index = run->Text(QStringLiteral("index.php"));
    EXPECT_TRUE(index.contains(QStringLiteral("header('Location: ") + root +
                               QStringLiteral("/mobil/index.php', true, 301);")));
    EXPECT_TRUE(
        index.contains(QStringLiteral("media=\"only screen and (max-width: 640px)\" href=\"") +
                       root + QStringLiteral("/mobil/index.php\">")));
    EXPECT_TRUE(index.contains(QStringLiteral("<link rel=\"canonical\" href=\"") + root +
                               QStringLiteral("/index.php\">")));
    const QString mobile = run->Text(QStringLiteral("mobil/index.php"));
    EXPECT_TRUE(mobile.contains(QStringLiteral("<link rel=\"canonical\" href=\"") + root +
                                QStringLiteral("/index.php\">")));
    EXPECT_TRUE(mobile.contains(QStringLiteral("header('Location: ") + root +
                                QStringLiteral("/index.php', true, 301);")));
    const QString sitemap = run->Text(QStringLiteral("12345.xml"));
    EXPECT_TRUE(
        sitemap.contains(QStringLiteral("<loc>") + root + QStringLiteral("/index.php</loc>")));
    EXPECT_TRUE(sitemap.contains(QStringLiteral("<image:image><image:loc>") + root +
                                 QStringLiteral("/images/geb-4.png</image:loc></image:image>")));
    EXPECT_EQ(run->Text(QStringLiteral("robots.txt")),
              QStringLiteral("User-agent: *\r\nAllow: /\r\n\r\nSitemap: ") + root +
                  QStringLiteral("/12345.xml\r\n"));
    if (!https) continue;
    // Not one address of the site is left on "http://".
    for (QDirIterator it(run->site(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
      const QString path = it.next();
      if (!path.endsWith(QLatin1String(".php")) && !path.endsWith(QLatin1String(".xml")) &&
          !path.endsWith(QLatin1String(".txt")))
        continue;
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      EXPECT_FALSE(file.readAll().contains("http://www.sonnenberg.example")) << path.toStdString();
    }
  }
}

TEST(SharingTest, PagesNameTheirPictureAndTheMobileDetailPageItsPrice) {
  const MemorySiteSource source = BranchWithHostileVehicle();
  const auto run = Generate(source, false, true);
  const QString detail = run->Text(QStringLiteral("mobil/geb4.php"));
  const QString picture = QStringLiteral("https://www.sonnenberg.example/images/geb-4.png");
  EXPECT_EQ(Meta(detail, "property", "og:image"), picture);
  EXPECT_EQ(Meta(detail, "name", "twitter:image"), picture);
  EXPECT_EQ(Meta(detail, "name", "twitter:card"), QStringLiteral("summary_large_image"));
  EXPECT_EQ(Meta(detail, "property", "og:url"),
            QStringLiteral("https://www.sonnenberg.example/mobil/geb4.php"));
  EXPECT_EQ(Meta(detail, "property", "og:locale"), QStringLiteral("de_DE"));
  // Escaped for the attribute: the name's quotes and angle brackets stay text.
  const QString escaped_name = QStringLiteral(
      "VW Golf &lt;/script&gt;&lt;script&gt;alert(1)&lt;/script&gt; "
      "&quot;GTI&quot; Größe &amp; Co");
  EXPECT_TRUE(Meta(detail, "property", "og:title").startsWith(escaped_name));
  EXPECT_TRUE(
      Meta(detail, "property", "og:description").endsWith(QStringLiteral(": 12.500,- Euro")));
  // The desktop list page shows its first published vehicle's picture; a page without a
  // picture of its own the logo.
  const QString list = run->Text(QStringLiteral("geb.php"));
  EXPECT_TRUE(Meta(list, "property", "og:image")
                  .startsWith(QStringLiteral("https://www.sonnenberg.example/images/geb-")));
  EXPECT_EQ(Meta(list, "property", "og:site_name"),
            Meta(run->Text(QStringLiteral("haus.php")), "property", "og:site_name"));
  for (const char* page : {"haus.php", "impressum.php", "mobil/haus.php", "404.php"}) {
    const QString html = run->Text(QString::fromLatin1(page));
    EXPECT_TRUE(Meta(html, "property", "og:image")
                    .startsWith(QStringLiteral("https://www.sonnenberg.example/images/logo")))
        << page;
    EXPECT_FALSE(Meta(html, "property", "og:title").isEmpty()) << page;
  }
}

}  // namespace
}  // namespace karvista::generator
