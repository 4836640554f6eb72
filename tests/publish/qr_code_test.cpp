#include "publish/qr_code.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>

#include "base/error.h"
#include "base/ini_file.h"
#include "base/interaction.h"
#include "base/paths.h"
#include "publish/qr_pages.h"
#include "sample/demo_site.h"
#include "store/site_data_module.h"
#include "support/temp_dir.h"

namespace karvista::publish {
namespace {

// What zbarimg reads from each picture, one entry per file, in order.
QStringList DecodeWithZbar(const QStringList& files) {
  const QString zbar = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
  if (zbar.isEmpty()) {
    ADD_FAILURE() << "zbarimg fehlt: scripts/setup installiert zbar-tools";
    return {};
  }
  QStringList decoded;
  for (const QString& file : files) {
    QProcess p;
    p.start(zbar, {QStringLiteral("-q"), QStringLiteral("--raw"), file});
    p.waitForFinished(60000);
    decoded << QString::fromUtf8(p.readAllStandardOutput()).trimmed();
  }
  return decoded;
}

// zbar reads no vectors: the SVG is drawn into pixels by Qt's SVG renderer first, at the size
// the document asks for.
QString RasteriseSvg(const QString& svg, const QString& png) {
  QSvgRenderer renderer(svg);
  EXPECT_TRUE(renderer.isValid()) << svg.toStdString();
  QImage image(renderer.defaultSize(), QImage::Format_RGB32);
  image.fill(Qt::red);
  QPainter painter(&image);
  renderer.render(&painter);
  painter.end();
  EXPECT_TRUE(image.save(png));
  return png;
}

TEST(QrPageChoices, FollowTheMenuRows) {
  const std::vector<MenuRow> rows{
      {48, QStringLiteral("Willkommen"), true, 0},  // group heading
      {0, QStringLiteral("Startseite"), false, 2},  // always published
      {3, QStringLiteral("Unser Haus"), true, 1},
      {4, QStringLiteral("Das Team"), false, 1},  // unticked
      {16, QStringLiteral("Neuwagen"), true, 5},
      {6, QStringLiteral("Winter-Check"), true, 4},
      {22, QStringLiteral("Partner"), true, 4},
      {24, QStringLiteral("Link 1"), true, 3},      // link rows never
      {25, QStringLiteral("Link 2"), true, 2},      // ... not even as Typ 2
      {43, QStringLiteral("Termin"), true, 1},      // mobile site only
      {42, QStringLiteral("Autofahrer"), true, 1},  // never written
      {36, QStringLiteral("Impressum"), false, 1},  // the imprint in every case
      {37, QStringLiteral("Datenschutz"), true, 1},
      {99, QStringLiteral("Unbekannt"), true, 1},  // no page of its own
  };
  QList<int> numbers;
  QStringList labels;
  for (const QrPageChoice& c : QrPageChoices(rows)) {
    numbers << c.nr;
    labels << c.label;
  }
  EXPECT_EQ(numbers, (QList<int>{0, 3, 16, 6, 22, 36, 37}));
  EXPECT_EQ(labels.first(), QStringLiteral("Startseite"));
  EXPECT_EQ(labels.at(3), QStringLiteral("Winter-Check"));
}

TEST(QrPageAddress, CarriesSchemeSiteAndPage) {
  const QString site = QStringLiteral("www.autohaus.example");
  const struct {
    QString site;
    int nr;
    std::optional<QString> address;
  } kCases[] = {
      {site, 0, QStringLiteral("http://www.autohaus.example")},
      {site, 1, QStringLiteral("http://www.autohaus.example/anfahrt.php")},
      {site, 5, QStringLiteral("http://www.autohaus.example/service.php")},
      {site, 6, QStringLiteral("http://www.autohaus.example/top1.php")},
      {site, 15, QStringLiteral("http://www.autohaus.example/top10.php")},
      {site, 38, QStringLiteral("http://www.autohaus.example/top11.php")},
      {site, 41, QStringLiteral("http://www.autohaus.example/top14.php")},
      {site, 16, QStringLiteral("http://www.autohaus.example/neu.php")},
      {site, 20, QStringLiteral("http://www.autohaus.example/uf.php")},
      {site, 21, QStringLiteral("http://www.autohaus.example/links.php")},
      {site, 22, QStringLiteral("http://www.autohaus.example/gesichert/")},
      {site, 23, QStringLiteral("http://www.autohaus.example/meinung.php")},
      {site, 34, QStringLiteral("http://www.autohaus.example/galerie1.php")},
      {site, 35, QStringLiteral("http://www.autohaus.example/nz.php")},
      {site, 36, QStringLiteral("http://www.autohaus.example/impressum.php")},
      {site, 37, QStringLiteral("http://www.autohaus.example/datenschutz.php")},
      {QStringLiteral("https://www.autohaus.example/"), 16,
       QStringLiteral("https://www.autohaus.example/neu.php")},
      {QStringLiteral(" www.autohaus.example/filiale2 "), 3,
       QStringLiteral("http://www.autohaus.example/filiale2/haus.php")},
      // No page of its own: no address rather than the previous page's.
      {site, 42, std::nullopt},
      {site, 43, std::nullopt},
      {site, 24, std::nullopt},
      {site, 48, std::nullopt},
      // A new branch has no address yet: "/neu.php" would lead nowhere.
      {QString(), 16, std::nullopt},
      {QStringLiteral("http://"), 0, std::nullopt},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(QrPageAddress(c.site, c.nr).value_or(QStringLiteral("-")).toStdString(),
              c.address.value_or(QStringLiteral("-")).toStdString())
        << c.site.toStdString() << " " << c.nr;
  }
}

TEST(QrPageAddress, WebsiteOverHttpsLeadsEveryCodeToHttps) {
  const struct {
    QString stored;
    bool https;
    std::optional<QString> address;
  } kCases[] = {
      {QStringLiteral("www.autohaus.example"), true,
       QStringLiteral("https://www.autohaus.example/neu.php")},
      // The setting wins over a scheme typed with the address.
      {QStringLiteral("http://www.autohaus.example/"), true,
       QStringLiteral("https://www.autohaus.example/neu.php")},
      {QStringLiteral("www.autohaus.example"), false,
       QStringLiteral("http://www.autohaus.example/neu.php")},
      {QStringLiteral("https://www.autohaus.example"), false,
       QStringLiteral("https://www.autohaus.example/neu.php")},
      {QString(), true, std::nullopt},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(
        QrPageAddress(QrSiteUrl(c.stored, c.https), 16).value_or(QStringLiteral("-")).toStdString(),
        c.address.value_or(QStringLiteral("-")).toStdString())
        << c.stored.toStdString() << " " << c.https;
}

TEST(QrPageAddress, ProposedFileNameOfTheProtectedPage) {
  EXPECT_EQ(ProposedQrFileName(*QrPageAddress(QStringLiteral("www.autohaus.example"), 22)),
            QStringLiteral("QRCode-www-autohaus-example-gesichert-.png"));
  EXPECT_EQ(ProposedQrFileName(QStringLiteral("https://a.example/neu.php")),
            QStringLiteral("QRCode-a-example-neu-php.png"));
}

TEST(QrCode, PictureFollowsModuleSizeAndMargin) {
  const QString text = QStringLiteral("http://www.autohaus.example/neu.php");
  const QImage small = EncodeQrImage(text, {QrLevel::kM, 3, 4});
  const QImage large = EncodeQrImage(text, {QrLevel::kM, 6, 4});
  EXPECT_EQ(large.width(), 2 * small.width());
  EXPECT_EQ(large.height(), 2 * small.height());
  const int modules = small.width() / 3;
  const QImage no_margin = EncodeQrImage(text, {QrLevel::kM, 3, 0});
  EXPECT_EQ(no_margin.width(), (modules - 8) * 3);
  // The margin is white, the finder pattern's corner black.
  EXPECT_EQ(small.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(small.pixel(4 * 3, 4 * 3), qRgb(0, 0, 0));
  EXPECT_EQ(no_margin.pixel(0, 0), qRgb(0, 0, 0));
  // More error correction needs more modules for the same text.
  EXPECT_GT(EncodeQrImage(text, {QrLevel::kH, 1, 0}).width(),
            EncodeQrImage(text, {QrLevel::kL, 1, 0}).width());
}

TEST(QrCode, SvgHasThePicturesSize) {
  const QString text = QStringLiteral("http://www.autohaus.example/");
  const QImage image = EncodeQrImage(text, {QrLevel::kQ, 5, 2});
  const QByteArray svg = EncodeQrSvg(text, {QrLevel::kQ, 5, 2});
  EXPECT_TRUE(
      svg.contains(QStringLiteral("width=\"%1\" height=\"%1\"").arg(image.width()).toUtf8()));
}

TEST(QrCode, FormatFollowsTheFileName) {
  EXPECT_EQ(QrFormatOfFile(QStringLiteral("/x/a.BMP")), QrFileFormat::kBmp);
  EXPECT_EQ(QrFormatOfFile(QStringLiteral("a.svg")), QrFileFormat::kSvg);
  EXPECT_EQ(QrFormatOfFile(QStringLiteral("a.png")), QrFileFormat::kPng);
  EXPECT_EQ(QrFormatOfFile(QStringLiteral("a")), QrFileFormat::kPng);
}

TEST(QrCode, AFailedSaveSaysSoAndLeavesTheOldFile) {
  testing::TempDir temp;
  temp.Write(QStringLiteral("alt.png"), "alt");
  QDir().mkpath(temp.File(QStringLiteral("ordner.png")));
  try {
    SaveQrCode(temp.File(QStringLiteral("ordner.png")), QrFileFormat::kPng,
               QStringLiteral("http://a.example"), {});
    ADD_FAILURE() << "a folder cannot take a picture";
  } catch (const Error& e) {
    EXPECT_TRUE(e.message().startsWith(QStringLiteral("Der QR-Code konnte nicht in")))
        << e.message().toStdString();
  }
  try {
    SaveQrCode(temp.File(QStringLiteral("alt.png")), QrFileFormat::kPng, QString(5000, 'x'),
               {QrLevel::kH, 3, 4});
    ADD_FAILURE() << "no QR code holds 5000 characters";
  } catch (const Error& e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("zu lang"))) << e.message().toStdString();
  }
  EXPECT_EQ(temp.Read(QStringLiteral("alt.png")), QByteArray("alt"));
}

// Every page the sample dealership lists, saved as PNG, BMP and SVG at each level, read back
// by a real QR reader: the reader must find exactly the page's address.
TEST(QrCode, SampleDealershipCodesDecodeToTheirAddresses) {
  testing::TempDir temp;
  base::SetProgramDirectory(temp.File(QStringLiteral("data")));
  base::ScriptedInteraction interaction;
  sample::CreateDemoDealership(base::ProgramDirectory(), interaction);
  base::IniFile settings(base::ProgramDirectory() + QStringLiteral("Qel.dat"));
  store::SiteDataModule::Options options;
  options.interaction = &interaction;
  store::SiteDataModule data(settings, options);

  const QString site = QStringLiteral("http://www.autohaus-sonnental.example");
  const QList<QPair<int, QString>> expected{
      {0, site},
      {3, site + QStringLiteral("/haus.php")},
      {4, site + QStringLiteral("/team.php")},
      {5, site + QStringLiteral("/service.php")},
      {1, site + QStringLiteral("/anfahrt.php")},
      {16, site + QStringLiteral("/neu.php")},
      {17, site + QStringLiteral("/geb.php")},
      {18, site + QStringLiteral("/jahr.php")},
      {19, site + QStringLiteral("/tz.php")},
      {35, site + QStringLiteral("/nz.php")},
      {20, site + QStringLiteral("/uf.php")},
      {6, site + QStringLiteral("/top1.php")},
      {22, site + QStringLiteral("/gesichert/")},
      {34, site + QStringLiteral("/galerie1.php")},
      {2, site + QStringLiteral("/gar.php")},
      {21, site + QStringLiteral("/links.php")},
      {23, site + QStringLiteral("/meinung.php")},
      {36, site + QStringLiteral("/impressum.php")},
      {37, site + QStringLiteral("/datenschutz.php")},
  };
  const QList<QrPageChoice> choices = QrPageChoices(ReadMenuRows(data));
  ASSERT_EQ(choices.size(), expected.size());
  QStringList addresses;
  for (int i = 0; i < choices.size(); ++i) {
    EXPECT_EQ(choices[i].nr, expected[i].first) << i;
    const auto address = QrPageAddress(data.CurrentSiteUrl(), choices[i].nr);
    ASSERT_TRUE(address);
    EXPECT_EQ(*address, expected[i].second);
    addresses << *address;
  }

  for (QrLevel level : {QrLevel::kL, QrLevel::kM, QrLevel::kQ, QrLevel::kH}) {
    const QString dir = temp.File(QStringLiteral("codes%1/").arg(int(level)));
    QDir().mkpath(dir);
    QStringList png, bmp, svg;
    for (int i = 0; i < addresses.size(); ++i) {
      const QrSettings settings{level, 3, 4};
      const QString base = dir + QString::number(choices[i].nr);
      SaveQrCode(base + QStringLiteral(".png"), QrFileFormat::kPng, addresses[i], settings);
      SaveQrCode(base + QStringLiteral(".bmp"), QrFileFormat::kBmp, addresses[i], settings);
      SaveQrCode(base + QStringLiteral(".svg"), QrFileFormat::kSvg, addresses[i], settings);
      png << base + QStringLiteral(".png");
      bmp << base + QStringLiteral(".bmp");
      svg << RasteriseSvg(base + QStringLiteral(".svg"), base + QStringLiteral("-svg.png"));
    }
    EXPECT_EQ(DecodeWithZbar(png).join(u'\n').toStdString(), addresses.join(u'\n').toStdString())
        << "PNG, level " << int(level);
    EXPECT_EQ(DecodeWithZbar(bmp).join(u'\n').toStdString(), addresses.join(u'\n').toStdString())
        << "BMP, level " << int(level);
    EXPECT_EQ(DecodeWithZbar(svg).join(u'\n').toStdString(), addresses.join(u'\n').toStdString())
        << "SVG, level " << int(level);
  }
}

}  // namespace
}  // namespace karvista::publish
