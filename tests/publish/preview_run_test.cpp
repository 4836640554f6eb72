// Preview runs over a real generated site: the file each tab opens, the support files beside
// the pages that outlive their removal, one run at a time, and failures shown to the user.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "base/error.h"
#include "base/interaction.h"
#include "generator/site_builders.h"
#include "generator/site_generator.h"
#include "generator/webspace_kit.h"
#include "publish/preview_runner.h"
#include "support/temp_dir.h"

namespace karvista::publish {
namespace {

using generator::MemorySiteSource;

QStringList Record(const QString& site) {
  QFile f(site + generator::kGeneratedFilesRecord);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// A branch held in memory; each run reads a fresh copy, as a run opens the tables anew.
class MemoryPreviewHost : public PreviewHost {
 public:
  MemoryPreviewHost(QString site, QString layout) : site_(std::move(site)), layout_(layout) {}
  generator::SiteRunSettings RunSettings() override {
    if (!error_.isEmpty()) throw Error(error_);
    generator::SiteRunSettings s;
    s.site_directory = site_;
    s.preview_mode = false;  // the runner sets PreviewMode itself
    s.current_site_url = QStringLiteral("www.autohaus.example");
    return s;
  }
  std::unique_ptr<generator::SiteSource> OpenSource() override {
    return std::make_unique<MemorySiteSource>(generator::testing::SmallBranch(layout_));
  }
  generator::GenerationHost& Generation() override { return host_; }
  std::unique_ptr<base::Progress> OpenProgress() override {
    // The WaitWindow lets events through; here a click on "Vorschau" arrives meanwhile.
    class Reentrant : public base::RecordingProgress {
     public:
      explicit Reentrant(MemoryPreviewHost& h) : h_(h) {}
      void SetCaption(const QString& c) override {
        RecordingProgress::SetCaption(c);
        if (h_.during_run) h_.during_run();
      }

     private:
      MemoryPreviewHost& h_;
    };
    ++progress_opened;
    return std::make_unique<Reentrant>(*this);
  }

  std::function<void()> during_run;
  QString error_;
  int progress_opened = 0;

 private:
  QString site_;
  QString layout_;
  generator::GenerationHost host_;
};

TEST(PreviewRunTest, GeneratesTheTabsPageAndPutsTheSupportFilesBeside) {
  testing::TempDir dir;
  const QString site = dir.path() + QStringLiteral("site/");
  MemoryPreviewHost host(site, QStringLiteral("Modern Normal"));
  base::ScriptedInteraction interaction;
  PreviewRunner runner(host, interaction);
  QStringList opened;
  runner.SetDesktopOpener([&](const QString& path) {
    opened << path;
    return true;
  });
  EXPECT_FALSE(runner.preview_mode());

  ASSERT_TRUE(runner.PreviewDesktop(17));  // "Gebrauchtwagen"
  EXPECT_TRUE(runner.preview_mode());
  EXPECT_EQ(opened, QStringList({site + QStringLiteral("geb.htm")}));
  EXPECT_TRUE(QFileInfo::exists(site + QStringLiteral("geb.htm")));
  EXPECT_TRUE(QFileInfo::exists(site + QStringLiteral("mobil/geb.htm")));
  EXPECT_TRUE(interaction.shown().isEmpty());
  EXPECT_EQ(host.progress_opened, 1);

  // The pages find their style sheets, scripts and fixed pictures; no PHP in a preview.
  const QString kit = generator::WebspaceKitDirectory();
  for (const char* f : {"css/layout2.css", "css/mobil3.css", "fix/blank.gif", "fix/preload.gif"}) {
    SCOPED_TRACE(f);
    EXPECT_TRUE(QFileInfo::exists(site + QString::fromUtf8(f)));
    EXPECT_FALSE(Record(site).contains(QString::fromUtf8(f)));
  }
  if (QFileInfo::exists(kit + QStringLiteral("js/jquery-1.10.2.js"))) {
    EXPECT_TRUE(QFileInfo::exists(site + QStringLiteral("js/jquery-1.10.2.js")));
  }
  EXPECT_FALSE(QFileInfo::exists(site + QStringLiteral("siteheader.php")));
  EXPECT_FALSE(QFileInfo::exists(site + QStringLiteral("images/showthump.php")));
  EXPECT_FALSE(QFileInfo::exists(site + QStringLiteral("node_modules")));

  // The protected page: gesichert/index.htm on the desktop, the mobile start page.
  const std::optional<PreviewTarget> secured = runner.Generate(22);
  ASSERT_TRUE(secured);
  EXPECT_EQ(secured->page.page_name, QStringLiteral("topsec1"));
  EXPECT_EQ(secured->desktop_path, site + QStringLiteral("gesichert/index.htm"));
  EXPECT_EQ(secured->mobile_path, site + QStringLiteral("mobil/index.htm"));
  EXPECT_TRUE(QFileInfo::exists(secured->desktop_path));
  EXPECT_TRUE(QFileInfo::exists(secured->mobile_path));

  // ClearSiteDirectory takes the pages and leaves the support files for the next preview,
  // as it leaves the folder's own files.
  QFile own(site + QStringLiteral("eigene-notiz.txt"));
  ASSERT_TRUE(own.open(QIODevice::WriteOnly));
  own.close();
  generator::ClearSiteDirectory(site);
  EXPECT_FALSE(QFileInfo::exists(site + QStringLiteral("geb.htm")));
  EXPECT_FALSE(QFileInfo::exists(site + QStringLiteral("css/var2.css")));
  EXPECT_FALSE(QFileInfo::exists(site + QStringLiteral("mobil")));
  for (const char* f : {"css/layout2.css", "css/mobil3.css", "fix/blank.gif"}) {
    SCOPED_TRACE(f);
    EXPECT_TRUE(QFileInfo::exists(site + QString::fromUtf8(f)));
  }
  EXPECT_TRUE(QFileInfo::exists(site + QStringLiteral("eigene-notiz.txt")));
}

TEST(PreviewRunTest, ClassicLayoutOpensTheFramePage) {
  testing::TempDir dir;
  const QString site = dir.path() + QStringLiteral("site/");
  MemoryPreviewHost host(site, QStringLiteral("Classic"));
  base::ScriptedInteraction interaction;
  PreviewRunner runner(host, interaction);
  for (int nr : {0, 16, 3, 36}) {
    SCOPED_TRACE(nr);
    const std::optional<PreviewTarget> t = runner.Generate(nr);
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->classic_layout);
    EXPECT_EQ(t->desktop_path, site + QStringLiteral("index.htm"));
    EXPECT_EQ(t->mobile_path, site + MobilePreviewFile(PreviewPageForTab(nr)));
  }
  // The protected page keeps its own file in every layout.
  const std::optional<PreviewTarget> secured = runner.Generate(22);
  ASSERT_TRUE(secured);
  EXPECT_EQ(secured->desktop_path, site + QStringLiteral("gesichert/index.htm"));
  EXPECT_EQ(secured->mobile_path, site + QStringLiteral("mobil/index.htm"));
  EXPECT_TRUE(QFileInfo::exists(secured->desktop_path));
  EXPECT_TRUE(interaction.shown().isEmpty()) << interaction.texts().join("\n").toStdString();
}

TEST(PreviewRunTest, ASecondRunWhileOneGoesIsRefused) {
  testing::TempDir dir;
  MemoryPreviewHost host(dir.path() + QStringLiteral("site/"), QStringLiteral("Modern Normal"));
  base::ScriptedInteraction interaction;
  PreviewRunner runner(host, interaction);
  QList<bool> running;
  runner.SetRunningObserver([&](bool r) { running << r; });
  int inner_runs = 0;
  bool inner_result = true;
  host.during_run = [&] {
    ++inner_runs;
    EXPECT_TRUE(runner.running());
    inner_result = runner.Generate(16).has_value();
  };
  EXPECT_TRUE(runner.Generate(0).has_value());
  EXPECT_GE(inner_runs, 1);
  EXPECT_FALSE(inner_result);
  EXPECT_EQ(host.progress_opened, 1);
  EXPECT_EQ(running, QList<bool>({true, false}));
  EXPECT_FALSE(runner.running());
}

TEST(PreviewRunTest, FailuresAreShownAndEndTheRun) {
  testing::TempDir dir;
  MemoryPreviewHost host(dir.path() + QStringLiteral("site/"), QStringLiteral("Modern Normal"));
  base::ScriptedInteraction interaction;
  PreviewRunner runner(host, interaction);
  runner.SetDesktopOpener([](const QString&) { return false; });

  host.error_ = QStringLiteral("Es ist keine Filiale eingerichtet.");
  EXPECT_FALSE(runner.PreviewDesktop(0));
  ASSERT_EQ(interaction.shown().size(), 1);
  EXPECT_EQ(interaction.shown()[0].kind, base::ScriptedInteraction::Kind::kError);
  EXPECT_EQ(interaction.shown()[0].caption, QStringLiteral("Vorschau"));
  EXPECT_EQ(interaction.shown()[0].text, host.error_);
  EXPECT_FALSE(runner.running());

  // No browser for the page: said so, with the page's path.
  host.error_.clear();
  interaction.Clear();
  EXPECT_FALSE(runner.PreviewDesktop(4));
  ASSERT_EQ(interaction.shown().size(), 1);
  EXPECT_TRUE(interaction.shown()[0].text.startsWith(QStringLiteral("Die Vorschau ")));
  EXPECT_TRUE(interaction.shown()[0].text.contains(QStringLiteral("team.htm")));
}

// A kit built in code: what reaches a preview and a published site, and what never does.
class WebspaceKitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* f : {"css/layout2.css", "css/images/icon.png", "js/app.js", "fix/blank.gif",
                          "siteheader.php", "mobil/msiteheader.php", "images/showthump.php",
                          "node_modules/x/index.js", "tools/make.sh", "README.md", "package.json",
                          "package-lock.json", "qv2mail.conf.sample.php", ".gitignore"})
      kit_.Write(QString::fromUtf8(f), QByteArray("kit:") + f);
  }
  testing::TempDir kit_;
  testing::TempDir site_dir_;
};

TEST_F(WebspaceKitTest, PreviewGetsCssJsAndFixOnlyPublishingAlsoPhp) {
  EXPECT_EQ(generator::WebspaceKitFiles(kit_.path(), true),
            QStringList({"css/images/icon.png", "css/layout2.css", "fix/blank.gif", "js/app.js"}));
  EXPECT_EQ(generator::WebspaceKitFiles(kit_.path(), false),
            QStringList({"css/images/icon.png", "css/layout2.css", "fix/blank.gif",
                         "images/showthump.php", "js/app.js", "mobil/msiteheader.php",
                         "siteheader.php"}));
}

TEST_F(WebspaceKitTest, CopiesMissingFilesKeepsGeneratedOnesAndOutlivesClearSiteDirectory) {
  const QString site = site_dir_.path();
  // A generation run wrote css/layout2.css and recorded its pages.
  site_dir_.Write(QStringLiteral("css/layout2.css"), "generated");
  site_dir_.Write(generator::kGeneratedFilesRecord, "index.htm\ncss/layout2.css\n");
  site_dir_.Write(QStringLiteral("index.htm"), "page");

  generator::WebspaceKitCopy copy = generator::CopyWebspaceKit(
      site, true, {QStringLiteral("index.htm"), QStringLiteral("css/layout2.css")}, kit_.path());
  EXPECT_TRUE(copy.kit_found);
  EXPECT_EQ(copy.copied, 3);
  EXPECT_EQ(copy.skipped, 1);
  EXPECT_EQ(site_dir_.Read(QStringLiteral("css/layout2.css")), QByteArray("generated"));
  EXPECT_EQ(site_dir_.Read(QStringLiteral("js/app.js")), QByteArray("kit:js/app.js"));
  // The run record keeps naming the pages only.
  EXPECT_EQ(Record(site), QStringList({"index.htm", "css/layout2.css"}));

  // Up to date: nothing is copied again; a copy older than the kit's file is renewed.
  copy = generator::CopyWebspaceKit(site, true, {}, kit_.path());
  EXPECT_EQ(copy.copied, 0);
  EXPECT_EQ(copy.kept, 4);
  site_dir_.Write(QStringLiteral("js/app.js"), "old");
  {
    QFile old(site + QStringLiteral("js/app.js"));
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    ASSERT_TRUE(old.setFileTime(QDateTime::currentDateTime().addDays(-30),
                                QFileDevice::FileModificationTime));
  }
  copy = generator::CopyWebspaceKit(site, true, {}, kit_.path());
  EXPECT_EQ(copy.copied, 1);
  EXPECT_EQ(site_dir_.Read(QStringLiteral("js/app.js")), QByteArray("kit:js/app.js"));
  EXPECT_EQ(site_dir_.Read(QStringLiteral("css/layout2.css")), QByteArray("generated"));

  // The generated files go; the kit's copies stay and are up to date for the next run.
  generator::ClearSiteDirectory(site);
  EXPECT_FALSE(QFileInfo::exists(site + QStringLiteral("index.htm")));
  EXPECT_FALSE(QFileInfo::exists(site + QStringLiteral("css/layout2.css")));
  EXPECT_EQ(site_dir_.Read(QStringLiteral("js/app.js")), QByteArray("kit:js/app.js"));
  EXPECT_EQ(site_dir_.Read(QStringLiteral("css/images/icon.png")),
            QByteArray("kit:css/images/icon.png"));
  copy = generator::CopyWebspaceKit(site, true, {}, kit_.path());
  EXPECT_EQ(copy.copied, 1);  // css/layout2.css, which the run had written
  EXPECT_EQ(copy.kept, 3);

  // Without a kit nothing happens and nothing is recorded.
  copy = generator::CopyWebspaceKit(site, true, {}, kit_.path() + QStringLiteral("fehlt/"));
  EXPECT_FALSE(copy.kit_found);
  EXPECT_FALSE(QFileInfo::exists(site + generator::kGeneratedFilesRecord));
}

TEST_F(WebspaceKitTest, AFileThatCannotBeWrittenIsReportedInGerman) {
  const QString site = site_dir_.path();
  site_dir_.Write(QStringLiteral("js"), "a file where the folder belongs");
  try {
    generator::CopyWebspaceKit(site, true, {}, kit_.path());
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_FALSE(e.message().isEmpty());
  }
  // What came before the failure stays in place (css/ and fix/ sort before js/).
  EXPECT_EQ(site_dir_.Read(QStringLiteral("fix/blank.gif")), QByteArray("kit:fix/blank.gif"));
  EXPECT_TRUE(Record(site).isEmpty());
}

}  // namespace
}  // namespace karvista::publish
