// The "Mobil-Vorschau" window on Qt's offscreen platform with the real browser engine: its
// size for a device, orientation and device changes, the stored choice, and the navigation
// rules on pages from disk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QWebEngineView>

#include "app/shell_lifecycle.h"
#include "app/startup.h"
#include "base/ini_file.h"
#include "base/interaction.h"
#include "base/paths.h"
#include "generator/site_builders.h"
#include "generator/site_generator.h"
#include "gui/app/main_window.h"
#include "gui/preview/mobile_preview_window.h"
#include "gui/preview/preview_commands.h"
#include "sample/demo_site.h"
#include "support/temp_dir.h"

namespace karvista::gui {
namespace {

// The browser engine reads these when it starts, i.e. with the first window below.
const bool kEngineEnvironment = [] {
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
          "--disable-gpu --disable-quic --no-first-run --disable-background-networking "
          "--disable-component-update --disable-sync");
  // Chromium's sandbox cannot run for root; a normal user keeps it.
  if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  return true;
}();

const QRect kLargeScreen(0, 0, 1920, 1200);
const QString kSentence = QStringLiteral(
    "Dies ist die mobile Version der Webseite, hier geht es zur klassischen Website");

class PreviewWindowTest : public ::testing::Test {
 protected:
  PreviewWindowTest() : settings_(dir_.File(QStringLiteral("Qel.dat"))) {
    site_ = dir_.path() + QStringLiteral("site/");
    Page(QStringLiteral("mobil/index.htm"),
         QStringLiteral("<h1>Start</h1><a id=\"neu\" href=\"neu.htm\">Neuwagen</a>"
                        "<a id=\"fremd\" href=\"http://127.0.0.1:9/fremd.htm\">Fremd</a>"
                        "<a id=\"neu-fenster\" href=\"neu.htm\" target=\"_blank\">Fenster</a>"
                        "<p>") +
             kSentence + QStringLiteral("</p>"));
    Page(QStringLiteral("mobil/neu.htm"),
         QStringLiteral("<h1>Neuwagen</h1><p>") + kSentence + QStringLiteral("</p>"));
    Page(QStringLiteral("mobil/ohne.htm"), QStringLiteral("<h1>Eine Seite ohne den Satz</h1>"));
    // Even a noextern.htm without the sentence must not replace itself.
    Page(QStringLiteral("mobil/noextern.htm"), QStringLiteral("<h1>Mobile Vorschau</h1>"));
  }

  void Page(const QString& name, const QString& body) {
    dir_.Write(QStringLiteral("site/") + name,
               (QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>") +
                body + QStringLiteral("</body></html>"))
                   .toUtf8());
  }

  std::unique_ptr<MobilePreviewWindow> Open(const QRect& screen = kLargeScreen,
                                            const QString& file = "mobil/index.htm") {
    return std::make_unique<MobilePreviewWindow>(settings_, interaction_, site_, file, screen);
  }

  QUrl Url(const QString& relative) const { return QUrl::fromLocalFile(site_ + relative); }

  // Waits for the next page whose rules have run; returns its address and whether it was
  // replaced.
  static std::pair<QUrl, bool> NextChecked(MobilePreviewWindow& w) {
    QSignalSpy spy(&w, &MobilePreviewWindow::PageChecked);
    if (!spy.wait(20000)) return {};
    return {spy.at(0).at(0).toUrl(), spy.at(0).at(1).toBool()};
  }

  testing::TempDir dir_;
  QString site_;
  base::IniFile settings_;
  base::ScriptedInteraction interaction_;
};

TEST_F(PreviewWindowTest, OpensWithTheStoredDeviceSizedForIt) {
  auto w = Open();
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Mobil-Vorschau"));
  EXPECT_EQ(w->done_action()->text(), QStringLiteral("Fertig"));
  EXPECT_EQ(w->portrait_action()->text(), QStringLiteral("Hochformat"));
  EXPECT_EQ(w->landscape_action()->text(), QStringLiteral("Querformat"));
  EXPECT_EQ(w->device_list()->toolTip(), QStringLiteral("Auswahl des zu simulierenden Gerätes"));
  EXPECT_EQ(w->device_list()->count(), 13);
  EXPECT_EQ(w->device_list()->currentText(), QStringLiteral("Galaxy S2/S3 mini (480x800)"));
  EXPECT_TRUE(w->portrait_action()->isChecked());
  EXPECT_EQ(w->view()->contextMenuPolicy(), Qt::NoContextMenu);
  // A device that fits: 100 % and no warning; the window is the device plus its frame.
  EXPECT_EQ(w->sizing().zoom, 100);
  EXPECT_TRUE(interaction_.shown().isEmpty());
  EXPECT_EQ(w->size(), QSize(496, 932));
  EXPECT_EQ(w->pos(), QPoint((1920 - 496) / 2, (1200 - 932) / 2));
  EXPECT_EQ(w->address_list()->currentText(), Url("mobil/index.htm").toString());
  EXPECT_EQ(w->history().entries(), QStringList({Url("mobil/index.htm").toString()}));
}

TEST_F(PreviewWindowTest, ADeviceLargerThanTheScreenIsReducedWithTheWarning) {
  settings_.WriteString("Allgemein", "MVorschau", "Nexus 10 (1600x2560)");
  settings_.WriteString("Allgemein", "MVorschauFormat", "Quer");
  auto w = Open(QRect(0, 0, 1920, 1080));
  EXPECT_TRUE(w->landscape_action()->isChecked());
  EXPECT_EQ(w->sizing().zoom, 56);
  EXPECT_EQ(w->size(), QSize(1449, 1028));
  ASSERT_EQ(interaction_.shown().size(), 1);
  EXPECT_EQ(interaction_.shown()[0].kind, base::ScriptedInteraction::Kind::kWarning);
  EXPECT_EQ(interaction_.shown()[0].caption, QStringLiteral("Mobile Vorschau"));
  EXPECT_EQ(interaction_.shown()[0].text,
            QStringLiteral("Die gewählte mobile Vorschau ist größer als der aktuelle Monitor.\r\n"
                           "Die Vorschau wird daher auf 56% verkleinert angezeigt."));
  // The page is shown with that zoom once it has loaded.
  NextChecked(*w);
  EXPECT_DOUBLE_EQ(w->view()->zoomFactor(), 0.56);
}

TEST_F(PreviewWindowTest, OrientationAndDeviceResizeAndAreStoredOnClosing) {
  auto w = Open();
  w->landscape_action()->trigger();
  EXPECT_EQ(w->size(), QSize(816, 612));
  w->portrait_action()->trigger();
  EXPECT_EQ(w->size(), QSize(496, 932));
  w->device_list()->setCurrentIndex(w->device_list()->findText("iPhone 3 (320x480)"));
  EXPECT_EQ(w->size(), QSize(336, 612));
  w->landscape_action()->trigger();
  EXPECT_EQ(w->size(), QSize(496, 452));
  EXPECT_TRUE(interaction_.shown().isEmpty());

  w->done_action()->trigger();
  EXPECT_EQ(w->result(), QDialog::Accepted);
  EXPECT_EQ(settings_.ReadString("Allgemein", "MVorschau", ""),
            QStringLiteral("iPhone 3 (320x480)"));
  EXPECT_EQ(settings_.ReadString("Allgemein", "MVorschauFormat", ""), QStringLiteral("Quer"));

  // Closing by the window's own button stores as well.
  auto again = Open();
  EXPECT_EQ(again->device_list()->currentText(), QStringLiteral("iPhone 3 (320x480)"));
  again->portrait_action()->trigger();
  again->reject();
  EXPECT_EQ(settings_.ReadString("Allgemein", "MVorschauFormat", ""), QStringLiteral("Hoch"));
}

TEST_F(PreviewWindowTest, KeepsToTheMobileSite) {
  auto w = Open();
  w->show();
  EXPECT_EQ(NextChecked(*w), std::make_pair(Url("mobil/index.htm"), false));

  // A page of the mobile site.
  w->Navigate(Url("mobil/neu.htm"));
  EXPECT_EQ(NextChecked(*w), std::make_pair(Url("mobil/neu.htm"), false));

  // A page without the sentence: replaced by noextern.htm, which stays although it lacks it.
  w->Navigate(Url("mobil/ohne.htm"));
  EXPECT_EQ(NextChecked(*w), std::make_pair(Url("mobil/ohne.htm"), true));
  EXPECT_EQ(NextChecked(*w), std::make_pair(Url("mobil/noextern.htm"), false));
  QSignalSpy more(w.get(), &MobilePreviewWindow::PageChecked);
  EXPECT_FALSE(more.wait(1500));

  // A link out of the site: cancelled before anything is fetched, noextern.htm instead.
  w->Navigate(Url("mobil/index.htm"));
  NextChecked(*w);
  w->view()->page()->runJavaScript(QStringLiteral("document.getElementById('fremd').click()"));
  EXPECT_EQ(NextChecked(*w), std::make_pair(Url("mobil/noextern.htm"), false));
  EXPECT_EQ(w->view()->url(), Url("mobil/noextern.htm"));

  // A link that asks for a new window does nothing.
  w->Navigate(Url("mobil/index.htm"));
  NextChecked(*w);
  w->view()->page()->runJavaScript(
      QStringLiteral("document.getElementById('neu-fenster').click()"));
  QSignalSpy none(w.get(), &MobilePreviewWindow::PageChecked);
  EXPECT_FALSE(none.wait(1500));
  EXPECT_EQ(w->view()->url(), Url("mobil/index.htm"));

  // The addresses the window went to itself, each once; link targets are not recorded.
  EXPECT_EQ(w->history().entries(),
            QStringList({Url("mobil/index.htm").toString(), Url("mobil/neu.htm").toString(),
                         Url("mobil/ohne.htm").toString(), Url("mobil/noextern.htm").toString()}));
  EXPECT_EQ(w->address_list()->count(), 4);
}

// The sample branch in memory; the WaitWindow notes whether the commands are disabled.
class SampleHost : public publish::PreviewHost {
 public:
  SampleHost(QString site, MainWindow*& window) : site_(std::move(site)), window_(window) {}
  generator::SiteRunSettings RunSettings() override {
    generator::SiteRunSettings s;
    s.site_directory = site_;
    return s;
  }
  std::unique_ptr<generator::SiteSource> OpenSource() override {
    return std::make_unique<generator::MemorySiteSource>(generator::testing::SmallBranch());
  }
  generator::GenerationHost& Generation() override { return host_; }
  std::unique_ptr<base::Progress> OpenProgress() override {
    enabled_during_run << window_->command(Command::kPreview)->isEnabled()
                       << window_->command(Command::kMobilePreview)->isEnabled();
    return std::make_unique<base::NullProgress>();
  }
  QList<bool> enabled_during_run;

 private:
  QString site_;
  MainWindow*& window_;
  generator::GenerationHost host_;
};

TEST_F(PreviewWindowTest, CommandsShowTheCurrentTabsPages) {
  base::SetProgramDirectory(dir_.path());
  dir_.Write(QStringLiteral("Qel.dat"), "[Allgemein]\nVersionTip=3090\n");
  app::ShellLifecycle lifecycle(app::ParseStartupArguments({}), interaction_);
  MainWindow window(lifecycle);
  MainWindow* window_ptr = &window;
  SampleHost host(dir_.path() + QStringLiteral("generiert/"), window_ptr);
  PreviewCommands commands(window, host, settings_, interaction_);
  QStringList opened;
  commands.runner().SetDesktopOpener([&](const QString& path) {
    opened << path;
    return true;
  });
  QString shown_address;
  std::pair<QUrl, bool> checked;
  commands.SetMobileWindowShower([&](MobilePreviewWindow& w) {
    shown_address = w.address_list()->currentText();
    checked = NextChecked(w);
  });
  // The editor enables the site commands for a tab with a page.
  window.command(Command::kPreview)->setEnabled(true);
  window.command(Command::kMobilePreview)->setEnabled(true);

  window.editor_tabs()->setCurrentWidget(window.EditorPage(16));  // "Neuwagen"
  window.command(Command::kPreview)->trigger();
  const QString site = dir_.path() + QStringLiteral("generiert/");
  EXPECT_EQ(opened, QStringList({site + QStringLiteral("neu.htm")}));

  window.editor_tabs()->setCurrentWidget(window.EditorPage(-7));  // a settings tab
  window.command(Command::kMobilePreview)->trigger();
  EXPECT_EQ(shown_address,
            QUrl::fromLocalFile(site + QStringLiteral("mobil/index.htm")).toString());
  // The generated mobile start page carries the sentence: it stays.
  EXPECT_EQ(checked,
            std::make_pair(QUrl::fromLocalFile(site + QStringLiteral("mobil/index.htm")), false));

  EXPECT_EQ(host.enabled_during_run, QList<bool>({false, false, false, false}));
  EXPECT_TRUE(window.command(Command::kPreview)->isEnabled());
  EXPECT_TRUE(window.command(Command::kMobilePreview)->isEnabled());
  // Nothing went wrong (the offscreen screen may be smaller than the phone: then the only
  // message is the reduction warning).
  for (const auto& shown : interaction_.shown())
    EXPECT_EQ(shown.kind, base::ScriptedInteraction::Kind::kWarning) << shown.text.toStdString();
}

TEST_F(PreviewWindowTest, InstalledCommandsPreviewTheSampleDealershipFromItsTables) {
  const QString data = dir_.path() + QStringLiteral("daten/");
  base::ScriptedInteraction setup;
  sample::CreateDemoDealership(data, setup);
  base::SetProgramDirectory(data);
  base::SetSiteDirectory(QString());
  app::ShellLifecycle lifecycle(app::ParseStartupArguments({}), interaction_);
  MainWindow window(lifecycle);
  PreviewCommands* commands = PreviewCommands::Install(window, lifecycle.settings(), interaction_);
  QStringList opened;
  commands->runner().SetDesktopOpener([&](const QString& path) {
    opened << path;
    return true;
  });
  window.command(Command::kPreview)->setEnabled(true);
  window.editor_tabs()->setCurrentWidget(window.EditorPage(3));  // "Unser Haus"
  window.command(Command::kPreview)->trigger();
  EXPECT_EQ(opened, QStringList({data + QStringLiteral("site/haus.htm")}));
  EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("site/haus.htm")));
  EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("site/mobil/haus.htm")));
  EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("site/css/layout2.css")));
  EXPECT_TRUE(interaction_.shown().isEmpty()) << interaction_.texts().join("\n").toStdString();
  // The pages go with the site; the program's support files stay for the next preview.
  generator::ClearSiteDirectory(data + QStringLiteral("site/"));
  EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("site/haus.htm")));
  EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("site/css/layout2.css")));
}

}  // namespace
}  // namespace karvista::gui
