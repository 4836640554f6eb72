// The decisions of the preview without a window: which file each tab shows, how the mobile
// window is sized, the device and orientation settings, and where the mobile preview may go.
#include <gtest/gtest.h>

#include "base/ini_file.h"
#include "publish/preview_device.h"
#include "publish/preview_navigation.h"
#include "publish/preview_pages.h"
#include "support/temp_dir.h"

namespace karvista::publish {
namespace {

struct TabCase {
  int page_number;
  const char* page_name;
  const char* desktop;  // modern layouts
  const char* classic;  // layout "Classic"
  const char* mobile;
};

TEST(PreviewPagesTest, EveryTabShowsItsPage) {
  const TabCase cases[] = {
      {-7, "start", "index.htm", "index.htm", "mobil/index.htm"},
      {-3, "start", "index.htm", "index.htm", "mobil/index.htm"},
      {-1, "start", "index.htm", "index.htm", "mobil/index.htm"},
      {0, "start", "index.htm", "index.htm", "mobil/index.htm"},
      {1, "anfahrt", "anfahrt.htm", "index.htm", "mobil/anfahrt.htm"},
      {2, "gar", "gar.htm", "index.htm", "mobil/gar.htm"},
      {3, "haus", "haus.htm", "index.htm", "mobil/haus.htm"},
      {4, "team", "team.htm", "index.htm", "mobil/team.htm"},
      {5, "service", "service.htm", "index.htm", "mobil/service.htm"},
      {6, "top1", "top1.htm", "index.htm", "mobil/top1.htm"},
      {15, "top10", "top10.htm", "index.htm", "mobil/top10.htm"},
      {38, "top11", "top11.htm", "index.htm", "mobil/top11.htm"},
      {41, "top14", "top14.htm", "index.htm", "mobil/top14.htm"},
      {22, "topsec1", "gesichert/index.htm", "gesichert/index.htm", "mobil/index.htm"},
      {34, "galerie1", "galerie1.htm", "index.htm", "mobil/galerie1.htm"},
      {16, "neu", "neu.htm", "index.htm", "mobil/neu.htm"},
      {17, "geb", "geb.htm", "index.htm", "mobil/geb.htm"},
      {18, "jahr", "jahr.htm", "index.htm", "mobil/jahr.htm"},
      {19, "tz", "tz.htm", "index.htm", "mobil/tz.htm"},
      {35, "nz", "nz.htm", "index.htm", "mobil/nz.htm"},
      {20, "uf", "uf.htm", "index.htm", "mobil/uf.htm"},
      {21, "links", "links.htm", "index.htm", "mobil/links.htm"},
      {23, "meinung", "meinung.htm", "index.htm", "mobil/meinung.htm"},
      {36, "impressum", "impressum.htm", "index.htm", "mobil/impressum.htm"},
      {37, "datenschutz", "datenschutz.htm", "index.htm", "mobil/datenschutz.htm"},
  };
  for (const TabCase& c : cases) {
    SCOPED_TRACE(c.page_number);
    const PreviewPage page = PreviewPageForTab(c.page_number);
    EXPECT_EQ(page.page_name, QString::fromUtf8(c.page_name));
    EXPECT_EQ(DesktopPreviewFile(page, false), QString::fromUtf8(c.desktop));
    EXPECT_EQ(DesktopPreviewFile(page, true), QString::fromUtf8(c.classic));
    EXPECT_EQ(MobilePreviewFile(page), QString::fromUtf8(c.mobile));
  }
}

struct SizingCase {
  const char* what;
  QSize device;
  QRect screen;
  int zoom;
  QSize window;
};

TEST(PreviewSizingTest, FitsAtFullSizeOrTakesTheFirstZoomThatFits) {
  const SizingCase cases[] = {
      // H = 1200 - 40 > 800 + 132 and W > 480 + 16.
      {"fits", {480, 800}, {0, 0, 1920, 1200}, 100, {496, 932}},
      // One pixel to spare on both sides still fits ...
      {"just fits", {320, 480}, {0, 0, 337, 653}, 100, {336, 612}},
      // ... none does not: 99 % makes it 316 x 475.
      {"one pixel short", {320, 480}, {0, 0, 336, 653}, 99, {332, 607}},
      // H = 760: 800 * 78 / 100 = 624, 624 + 132 = 756 < 760; 79 % gives 632 + 132 = 764.
      {"too high", {480, 800}, {0, 0, 1280, 800}, 78, {390, 756}},
      // Height alone would allow 95 %; the width needs 1080 * 91 / 100 + 16 = 998 < 1000.
      {"too wide", {1080, 1920}, {0, 0, 1000, 2000}, 91, {998, 1879}},
      // Nexus 10 landscape on a full-HD screen: 1600 * 56 / 100 + 132 = 1028 < 1040.
      {"tablet landscape", {2560, 1600}, {0, 0, 1920, 1080}, 56, {1449, 1028}},
  };
  for (const SizingCase& c : cases) {
    SCOPED_TRACE(c.what);
    const PreviewSizing s = SizePreview(c.device, c.screen);
    EXPECT_EQ(s.zoom, c.zoom);
    EXPECT_EQ(s.window, c.window);
    EXPECT_EQ(s.view, QSize(c.window.width() - 16, c.window.height() - 132));
    EXPECT_EQ(s.geometry.size(), c.window);
    EXPECT_LE(qAbs(s.geometry.center().x() - c.screen.center().x()), 1);
    EXPECT_LE(qAbs(s.geometry.center().y() - c.screen.center().y()), 1);
    if (c.zoom == 100) {
      EXPECT_TRUE(s.warning.isEmpty());
    } else {
      EXPECT_EQ(s.warning, QString::fromUtf8("Die gewählte mobile Vorschau ist größer als der "
                                             "aktuelle Monitor.\r\nDie Vorschau wird daher auf ") +
                               QString::number(c.zoom) +
                               QString::fromUtf8("% verkleinert angezeigt."));
    }
  }
  EXPECT_EQ(kPreviewWarningCaption, QStringLiteral("Mobile Vorschau"));
}

TEST(PreviewSizingTest, CentresOnAScreenThatDoesNotStartAtTheOrigin) {
  const PreviewSizing s = SizePreview({320, 480}, {1920, 100, 1600, 1200});
  EXPECT_EQ(s.zoom, 100);
  EXPECT_EQ(s.geometry, QRect(1920 + (1600 - 336) / 2, 100 + (1200 - 612) / 2, 336, 612));
}

TEST(PreviewDeviceTest, ListOrientationAndStoredChoice) {
  const QList<PreviewDevice>& devices = PreviewDevices();
  ASSERT_EQ(devices.size(), 13);
  EXPECT_EQ(devices.first().entry, kDefaultPreviewDevice);
  EXPECT_EQ(devices.last().entry, QStringLiteral("iPad mini (768x1024)"));
  // Every entry names its own portrait size.
  for (const PreviewDevice& d : devices)
    EXPECT_TRUE(d.entry.endsWith(QStringLiteral("(%1x%2)").arg(d.width).arg(d.height)))
        << d.entry.toStdString();

  const PreviewDevice& s4 = devices.at(PreviewDeviceIndex(QStringLiteral("Galaxy S4 (1080x1920)")));
  EXPECT_EQ(DeviceSize(s4, PreviewOrientation::kPortrait), QSize(1080, 1920));
  EXPECT_EQ(DeviceSize(s4, PreviewOrientation::kLandscape), QSize(1920, 1080));
  // Switching the orientation swaps the window's sides as well.
  const QRect big(0, 0, 4000, 4000);
  const PreviewSizing portrait = SizePreview(DeviceSize(s4, PreviewOrientation::kPortrait), big);
  const PreviewSizing landscape = SizePreview(DeviceSize(s4, PreviewOrientation::kLandscape), big);
  EXPECT_EQ(portrait.window, QSize(1096, 2052));
  EXPECT_EQ(landscape.window, QSize(1936, 1212));

  testing::TempDir dir;
  base::IniFile settings(dir.File(QStringLiteral("Qel.dat")));
  PreviewChoice choice = ReadPreviewChoice(settings);  // nothing stored: the defaults
  EXPECT_EQ(choice.device, 0);
  EXPECT_EQ(choice.orientation, PreviewOrientation::kPortrait);

  StorePreviewChoice(settings, {PreviewDeviceIndex(QStringLiteral("iPhone 5 (640x1136)")),
                                PreviewOrientation::kLandscape});
  EXPECT_EQ(settings.ReadString("Allgemein", "MVorschau", ""),
            QStringLiteral("iPhone 5 (640x1136)"));
  EXPECT_EQ(settings.ReadString("Allgemein", "MVorschauFormat", ""), QStringLiteral("Quer"));
  choice = ReadPreviewChoice(settings);
  EXPECT_EQ(choice.device, 9);
  EXPECT_EQ(choice.orientation, PreviewOrientation::kLandscape);

  settings.WriteString("Allgemein", "MVorschau", "Telefon von gestern");
  settings.WriteString("Allgemein", "MVorschauFormat", "Schief");
  choice = ReadPreviewChoice(settings);
  EXPECT_EQ(choice.device, 0);
  EXPECT_EQ(choice.orientation, PreviewOrientation::kPortrait);
}

TEST(PreviewNavigationTest, DecidesByAddress) {
  struct Case {
    const char* address;
    bool main_frame;
    NavigationVerdict verdict;
  };
  const Case cases[] = {
      {"file:///home/h/karvista/site/mobil/index.htm", true, NavigationVerdict::kAllow},
      {"file:///home/h/karvista/site/mobil/gesichert/index.htm", true, NavigationVerdict::kAllow},
      {"file:///home/h/karvista/site/MOBIL/neu1.htm", true, NavigationVerdict::kAllow},
      {"javascript:scrollTo(0,0)", true, NavigationVerdict::kAllow},
      {"https://www.youtube.com/embed/abc", false, NavigationVerdict::kAllow},
      {"https://www.facebook.com/plugins/like.php?href=x", false, NavigationVerdict::kAllow},
      // The desktop page, the dealer's own address and outside sites are not shown.
      {"file:///home/h/karvista/site/index.htm?view=desktop", true, NavigationVerdict::kReplace},
      {"http://www.autohaus-sonnental.example/index.htm", true, NavigationVerdict::kReplace},
      {"https://maps.google.de/maps?hl=de&q=Lindenallee", true, NavigationVerdict::kReplace},
      {"https://www.example.org/", true, NavigationVerdict::kReplace},
      // An embedded frame with an outside page is only kept from loading.
      {"https://www.example.org/map.html", false, NavigationVerdict::kRefuse},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(DecideNavigation(QString::fromUtf8(c.address), c.main_frame), c.verdict);
  }
  EXPECT_EQ(PreviewPassingHosts(),
            QStringList({QStringLiteral("www.youtube.com"), QStringLiteral("www.facebook.com")}));
}

TEST(PreviewNavigationTest, LoadedPagesWithoutTheMobileSentenceAreReplacedButNotNoExtern) {
  const QString site = QStringLiteral("/data/site/");
  const QString sentence = QStringLiteral(
      "Menü ... Dies ist die mobile Version der Webseite, hier geht es zur klassischen Website");
  EXPECT_EQ(NoExternUrl(site), QUrl(QStringLiteral("file:///data/site/mobil/noextern.htm")));
  EXPECT_EQ(SiteFileUrl(site, QStringLiteral("mobil/index.htm")),
            QUrl(QStringLiteral("file:///data/site/mobil/index.htm")));
  const QUrl index(QStringLiteral("file:///data/site/mobil/index.htm"));
  EXPECT_FALSE(ShouldReplaceLoadedPage(index, sentence, site));
  EXPECT_TRUE(ShouldReplaceLoadedPage(index, QStringLiteral("Fremde Seite"), site));
  EXPECT_TRUE(
      ShouldReplaceLoadedPage(QUrl(QStringLiteral("https://www.youtube.com/x")), QString(), site));
  // noextern.htm never replaces itself, not even when its sentence went missing.
  EXPECT_FALSE(ShouldReplaceLoadedPage(NoExternUrl(site), QStringLiteral("Mobile Vorschau"), site));
  EXPECT_FALSE(ShouldReplaceLoadedPage(
      QUrl(QStringLiteral("file:///data/site/mobil/noextern.htm#top")), QString(), site));
}

TEST(PreviewNavigationTest, AddressListRecordsEachAddressOnce) {
  AddressHistory history;
  EXPECT_TRUE(history.Record(QStringLiteral("file:///s/mobil/index.htm")));
  EXPECT_TRUE(history.Record(QStringLiteral("file:///s/mobil/neu.htm")));
  EXPECT_FALSE(history.Record(QStringLiteral("file:///s/mobil/index.htm")));
  EXPECT_FALSE(history.Record(QString()));
  EXPECT_EQ(history.entries(), QStringList({QStringLiteral("file:///s/mobil/index.htm"),
                                            QStringLiteral("file:///s/mobil/neu.htm")}));
}

}  // namespace
}  // namespace karvista::publish
