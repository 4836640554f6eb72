#include <gtest/gtest.h>

#include <QImage>
#include <QRegularExpression>

#include "base/progress.h"
#include "generator/picture_scaler.h"
#include "generator/site_builders.h"
#include "generator/site_generator.h"
#include "support/temp_dir.h"

namespace karvista::generator {
namespace {

struct HeadRun {
  karvista::testing::TempDir dir;
  base::RecordingProgress progress;
  QString site() const { return dir.path() + QStringLiteral("site/"); }
  QString Text(const QString& rel) const {
    return QString::fromUtf8(dir.Read(QStringLiteral("site/") + rel));
  }
  // The one line of a page that matches, empty when none does.
  QString Line(const QString& rel, const QString& pattern) const {
    const QRegularExpression re(pattern);
    for (QString line : Text(rel).split(QLatin1Char('\n'))) {
      if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
      if (re.match(line).hasMatch()) return line;
    }
    return QString();
  }
};

std::unique_ptr<HeadRun> Generate(const SiteSource& source, bool preview) {
  auto run = std::make_unique<HeadRun>();
  SiteRunSettings settings;
  settings.preview_mode = preview;
  settings.site_directory = run->site();
  settings.current_site_url = QStringLiteral("www.sonnenberg.example");
  settings.customer_number = QStringLiteral("12345");
  settings.now = QDateTime(QDate(2026, 5, 1), QTime(10, 0));
  GenerationHost host;
  auto scaler = MakeImagingScaler(QString(), 0);
  GenerateSite(source, host, run->progress, scaler.get(), settings, "start");
  return run;
}

// A layout with its column widths (180 + 560 + 220 and borders of 2) and a logo stored at
// stored_height (3:1), shown at most 100 pixels high.
MemorySiteSource BranchWithLogo(const QString& layout, int stored_height,
                                const QString& path = QStringLiteral("C:\\Logos\\haus.jpg")) {
  MemorySiteSource s = testing::SmallBranch(layout);
  s.SetSingle(QStringLiteral("lay"),
              {{"BreiteLinksAussen", 180},
               {"BreiteMitteAussen", 560},
               {"BreiteRechtsAussen", 220},
               {"RandAussenDicke", 2},
               {"LogoHoehe", 100},
               {"Bild", testing::TestPicture(3 * stored_height, stored_height, "JPEG")},
               {"Bild-Pfad", path},
               {"Breite", 3 * stored_height},
               {"Hoehe", stored_height}});
  return s;
}

struct DesktopPageCase {
  const char* layout;
  const char* page;
};

class DesktopViewportTest : public ::testing::TestWithParam<DesktopPageCase> {};

// A phone that asked for the desktop view is given the page's own fixed width (964 pixels
// with its borders, 10 on either side) instead of the browser's guess; the Lighthouse
// viewport audit accepts any width.
TEST_P(DesktopViewportTest, EveryPageKindNamesTheFixedWidthOfItsLayout) {
  for (const bool preview : {false, true}) {
    SCOPED_TRACE(preview ? "preview" : "publishing");
    const auto run = Generate(BranchWithLogo(QLatin1String(GetParam().layout), 100), preview);
    const QString page = QLatin1String(GetParam().page) +
                         (preview ? QStringLiteral(".htm") : QStringLiteral(".php"));
    const QString text = run->Text(page);
    ASSERT_FALSE(text.isEmpty()) << page.toStdString();
    EXPECT_EQ(text.count(QLatin1String("name=\"viewport\"")), 1);
    EXPECT_TRUE(text.contains(QLatin1String("<meta name=\"viewport\" content=\"width=984\" />")));
    // Inside the head, after the character set, before the title.
    const qsizetype at = text.indexOf(QLatin1String("name=\"viewport\""));
    EXPECT_LT(text.indexOf(QLatin1String("<meta charset=\"utf-8\">")), at);
    EXPECT_LT(at, text.indexOf(QLatin1String("<title>")));
  }
}

INSTANTIATE_TEST_SUITE_P(PageKinds, DesktopViewportTest,
                         ::testing::Values(DesktopPageCase{"Modern Normal", "index"},
                                           DesktopPageCase{"Modern Normal", "geb"},
                                           DesktopPageCase{"Modern Normal", "meinung"},
                                           DesktopPageCase{"Modern Normal", "impressum"},
                                           DesktopPageCase{"Modern Untermenu", "gesichert/index"},
                                           DesktopPageCase{"Modern Quer", "haus"}),
                         [](const auto& info) {
                           QString name = QLatin1String(info.param.layout) + QLatin1Char('_') +
                                          QLatin1String(info.param.page);
                           name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")),
                                        QStringLiteral("_"));
                           return name.toStdString();
                         });

TEST(DesktopViewportTest, ALayoutWithoutWidthsNamesNoViewport) {
  const auto run = Generate(testing::SmallBranch(), false);
  EXPECT_FALSE(run->Text(QStringLiteral("index.php")).contains(QLatin1String("viewport")));
}

struct MobileLogoCase {
  const char* name;
  int stored_height;  // LogoHoehe is 100
  const char* path;
  // The large file and its width; none when the stored picture has no more pixels.
  const char* large;
  int large_width;
  const char* icon_type;  // none for a logo no browser takes as its icon
};

class MobileHeadTest : public ::testing::TestWithParam<MobileLogoCase> {};

// Every mobile page names the site's icon (else a phone asks for /favicon.ico) and offers a
// logo with the pixels of a dense screen where the stored picture has them: a logo stored
// larger than shown is written once more, at most twice the shown height, and offered by
// width beside the shown one; a stored one no larger is never blown up.
TEST_P(MobileHeadTest, EveryMobilePageKindNamesTheIconAndTheLargerLogo) {
  const MobileLogoCase& c = GetParam();
  for (const bool preview : {false, true}) {
    SCOPED_TRACE(preview ? "preview" : "publishing");
    const auto run = Generate(
        BranchWithLogo(QStringLiteral("Modern Normal"), c.stored_height, QLatin1String(c.path)),
        preview);
    const QString ext = preview ? QStringLiteral(".htm") : QStringLiteral(".php");
    const QString base = preview ? QStringLiteral("file://") + run->site() : QStringLiteral("../");
    const QString logo_ext = QLatin1String(c.path).mid(QLatin1String(c.path).lastIndexOf('.'));
    for (const char* page : {"index", "geb", "geb1", "meinung", "impressum", "haus"}) {
      const QString rel = QStringLiteral("mobil/") + QLatin1String(page) + ext;
      SCOPED_TRACE(rel.toStdString());
      const QString text = run->Text(rel);
      ASSERT_FALSE(text.isEmpty());
      const QString icon = run->Line(rel, QStringLiteral("rel=\"icon\""));
      if (*c.icon_type) {
        EXPECT_EQ(icon.toStdString(),
                  (QStringLiteral("<link rel=\"icon\" type=\"") + QLatin1String(c.icon_type) +
                   QStringLiteral("\" href=\"") + base + QStringLiteral("images/logo") + logo_ext +
                   QStringLiteral("\">"))
                      .toStdString());
        EXPECT_LT(text.indexOf(icon), text.indexOf(QLatin1String("</head>")));
      } else {
        EXPECT_TRUE(icon.isEmpty()) << icon.toStdString();
      }
      const QString img = run->Line(rel, QStringLiteral("class=\"hauptbild\" style=\"max-width:"));
      const int shown_w = c.stored_height > 100 ? 300 : 3 * c.stored_height;
      const int shown_h = c.stored_height > 100 ? 100 : c.stored_height;
      EXPECT_TRUE(img.contains(QStringLiteral("max-width:%1px\" src=\"").arg(shown_w) + base +
                               QStringLiteral("images/logo") + logo_ext + QLatin1Char('"')))
          << img.toStdString();
      EXPECT_TRUE(
          img.contains(QStringLiteral("width=\"%1\" height=\"%2\"").arg(shown_w).arg(shown_h)))
          << img.toStdString();
      if (*c.large) {
        EXPECT_TRUE(img.contains(
            QStringLiteral(" srcset=\"") + base + QStringLiteral("images/logo") + logo_ext +
            QStringLiteral(" %1w, ").arg(shown_w) + base + QLatin1String(c.large) +
            QStringLiteral(" %1w\" sizes=\"%2px\"").arg(c.large_width).arg(shown_w)))
            << img.toStdString();
      } else {
        EXPECT_FALSE(img.contains(QLatin1String("srcset"))) << img.toStdString();
      }
    }
    // The desktop logo stays the shown one.
    EXPECT_FALSE(run->Text(QStringLiteral("index") + ext).contains(QLatin1String("logo-2x")));
    if (*c.large) {
      const QImage large(run->site() + QLatin1String(c.large));
      ASSERT_FALSE(large.isNull());
      EXPECT_EQ(large.width(), c.large_width);
      EXPECT_EQ(large.height(), std::min(c.stored_height, 200));
    } else {
      EXPECT_FALSE(QFileInfo::exists(run->site() + QStringLiteral("images/logo-2x") + logo_ext));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Logos, MobileHeadTest,
    ::testing::Values(
        // 360 x 120 shown as 300 x 100: the stored picture itself is the larger form.
        MobileLogoCase{"StoredSomewhatLarger", 120, "C:\\Logos\\haus.jpg", "images/logo-2x.jpg",
                       360, "image/jpeg"},
        // 900 x 300: scaled to twice the shown height.
        MobileLogoCase{"StoredMuchLarger", 300, "C:\\Logos\\haus.jpg", "images/logo-2x.jpg", 600,
                       "image/jpeg"},
        MobileLogoCase{"StoredAsShown", 100, "C:\\Logos\\haus.jpg", "", 0, "image/jpeg"},
        MobileLogoCase{"StoredSmaller", 60, "C:\\Logos\\haus.jpg", "", 0, "image/jpeg"},
        MobileLogoCase{"PngLogo", 300, "logo.png", "images/logo-2x.png", 600, "image/png"},
        MobileLogoCase{"NoIconType", 300, "logo.bmp", "images/logo-2x.bmp", 600, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace karvista::generator
