#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "base/progress.h"
#include "generator/mobile_page_writer.h"
#include "generator/picture_scaler.h"
#include "generator/site_builders.h"
#include "generator/site_generator.h"
#include "support/temp_dir.h"

namespace karvista::generator {
namespace {

// The web-space kit's files that a preview needs beside the generated pages.
void CopyKit(const QString& site) {
  const QString kit = QStringLiteral(TEST_DATA_DIR "/../../share/webspace/");
  for (const char* folder : {"css", "js", "fix"}) {
    QDirIterator it(kit + QLatin1String(folder), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString from = it.next();
      const QString to = site + QDir(kit).relativeFilePath(from);
      QDir().mkpath(QFileInfo(to).absolutePath());
      if (!QFile::exists(to)) QFile::copy(from, to);
    }
  }
}

// The document after its scripts ran, from headless Chromium.
QString RenderedDom(const QString& page, const QString& profile) {
  QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
  if (chromium.isEmpty()) chromium = QStringLiteral("/usr/bin/chromium");
  QStringList args = {"--headless",
                      "--disable-gpu",
                      "--disable-quic",
                      "--no-first-run",
                      "--disable-background-networking",
                      "--disable-component-update",
                      "--disable-sync",
                      "--user-data-dir=" + profile,
                      "--virtual-time-budget=4000",
                      "--window-size=480,800",
                      "--dump-dom"};
  if (geteuid() == 0) args << QStringLiteral("--no-sandbox");  // the sandbox refuses root
  args << QStringLiteral("file://") + page;
  QProcess process;
  process.start(chromium, args);
  if (!process.waitForFinished(90000)) {
    process.kill();
    process.waitForFinished();
    return QString();
  }
  return QString::fromUtf8(process.readAllStandardOutput());
}

class MobileBrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    source_ = testing::SmallBranch(QStringLiteral("Modern Untermenu"));
    for (const SiteRow& row : source_.Rows(QStringLiteral("menu")))
      if (row.Int(QStringLiteral("nr")) == 16)
        source_.Update(QStringLiteral("menu"), row.key(), {{"aktiv", true}});
    source_.SetSingle(QStringLiteral("allgemein"), {{"TopNHeader", "Neuwagen"}});
    source_.Add(QStringLiteral("neu"), {{"Hersteller", "Vela"},
                                        {"Bezeichnung", "Aurora"},
                                        {"Preis", 28990},
                                        {"Bild", testing::TestPicture(400, 300, "JPG")},
                                        {"Bild-Pfad", "aurora.jpg"},
                                        {"Breite", 400},
                                        {"Hoehe", 300}});
    SiteRunSettings settings;
    settings.preview_mode = true;
    settings.site_directory = site();
    settings.current_site_url = QStringLiteral("www.sonnenberg.example");
    base::RecordingProgress progress;
    GenerationHost host;
    auto scaler = MakeImagingScaler(QString(), 0);
    GenerateSite(source_, host, progress, scaler.get(), settings, QStringLiteral("start"));
    CopyKit(site());
  }
  QString site() const { return dir_.path() + QStringLiteral("site/"); }
  QString Render(const QString& rel) {
    return RenderedDom(site() + rel,
                       dir_.path() + QStringLiteral("profile-") + QString::number(++renders_));
  }

  karvista::testing::TempDir dir_;
  MemorySiteSource source_;
  int renders_ = 0;
};

TEST_F(MobileBrowserTest, JqueryMobileBuildsTheListFilterAndTheMenu) {
  const QString list = Render(QStringLiteral("mobil/neu.htm"));
  ASSERT_FALSE(list.isEmpty());
  // The filter field exists only once jQuery Mobile has enhanced the list view.
  EXPECT_TRUE(list.contains(QLatin1String("placeholder=\"Suche\"")));
  EXPECT_TRUE(list.contains(QLatin1String("images/neu-1l.jpg")));
  EXPECT_TRUE(list.contains(kMobileVersionSentence));
  const QString home = Render(QStringLiteral("mobil/index.htm"));
  EXPECT_TRUE(home.contains(QLatin1String("ui-collapsible")));
  EXPECT_TRUE(home.contains(QLatin1String("ui-collapsible-heading")));
}

TEST_F(MobileBrowserTest, FurtherPicturesAreLoadedWhenAskedFor) {
  const QString page = site() + QStringLiteral("mobil/index.htm");
  QFile file(page);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QString html = QString::fromUtf8(file.readAll());
  file.close();
  const QString before = Render(QStringLiteral("mobil/index.htm"));
  EXPECT_TRUE(
      before.contains(QLatin1String("<img id=\"wbild1_2\" src=\"../fix/preload.gif\" alt=\"\">")));
  // What a visitor's tap does: the button's own handlers.
  html.replace(QStringLiteral("</body>"),
               QStringLiteral("<script>$(document).on('pageshow', function() {"
                              "$('#zeigewbilder1').trigger('click'); lade_wbilder1();});"
                              "</script></body>"));
  QFile probe(site() + QStringLiteral("mobil/probe.htm"));
  ASSERT_TRUE(probe.open(QIODevice::WriteOnly));
  probe.write(html.toUtf8());
  probe.close();
  const QString after = Render(QStringLiteral("mobil/probe.htm"));
  EXPECT_TRUE(after.contains(QLatin1String(
      "<img id=\"wbild1_2\" src=\"../images/home-1-2.png\" alt=\"\" class=\"wbilder\" "
      "style=\"max-width: 640px;\">")));
  EXPECT_TRUE(after.contains(QLatin1String("<div id=\"wbilder1\" class=\"wbilder\" style=\"\">")));
  EXPECT_TRUE(QFile::exists(site() + QStringLiteral("images/home-1-2.png")));
}

}  // namespace
}  // namespace karvista::generator
