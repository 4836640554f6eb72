// The preview windows as a dealer uses them: the "Mobil-Vorschau" on the generated sample
// dealership, clicked through with the mouse as on a phone; the desktop preview and the help
// without a default browser; the browser engine for root.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QComboBox>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "app/shell_lifecycle.h"
#include "app/startup.h"
#include "base/ini_file.h"
#include "base/interaction.h"
#include "base/paths.h"
#include "generator/site_generator.h"
#include "gui/app/main_window.h"
#include "gui/preview/browser_engine.h"
#include "gui/preview/browser_window.h"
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
  PrepareBrowserEngine();  // as the program does
  return true;
}();

std::pair<QUrl, bool> NextChecked(MobilePreviewWindow& w) {
  QSignalSpy spy(&w, &MobilePreviewWindow::PageChecked);
  if (!spy.wait(20000)) return {};
  return {spy.at(0).at(0).toUrl(), spy.at(0).at(1).toBool()};
}

QVariant RunScript(QWebEnginePage* page, const QString& script) {
  QVariant result;
  bool done = false;
  page->runJavaScript(script, [&](const QVariant& v) {
    result = v;
    done = true;
  });
  for (int i = 0; i < 200 && !done; ++i) QTest::qWait(25);
  return result;
}

// Clicks with the mouse into the middle of the first element the selector finds; false when
// there is none on the page.
bool ClickOn(MobilePreviewWindow& w, const QString& selector) {
  // A page of jQuery Mobile takes its links over once it has set itself up; a dealer's click
  // comes after that.
  for (int i = 0; i < 100; ++i) {
    if (RunScript(w.view()->page(), QStringLiteral("!(window.jQuery && jQuery.mobile) || "
                                                   "!!document.querySelector('.ui-page-active')"))
            .toBool())
      break;
    QTest::qWait(50);
  }
  QTest::qWait(300);
  const QVariantList centre =
      RunScript(w.view()->page(),
                QStringLiteral("(function () { var e = document.querySelector(%1);"
                               "  if (!e) return [];"
                               "  e.scrollIntoView({block: 'center'});"
                               "  var r = e.getBoundingClientRect();"
                               "  return [r.left + r.width / 2, r.top + r.height / 2]; })()")
                    .arg(QStringLiteral("'") + selector + QStringLiteral("'")))
          .toList();
  if (centre.size() != 2) return false;
  const double zoom = w.view()->zoomFactor();
  const QPoint at(int(centre[0].toDouble() * zoom), int(centre[1].toDouble() * zoom));
  QTest::mouseClick(w.view()->focusProxy(), Qt::LeftButton, {}, at);
  return true;
}

TEST(MobileClickThroughTest, ListDetailAndContactOfTheSampleDealershipByMouse) {
  testing::TempDir dir;
  const QString data = dir.path() + QStringLiteral("daten/");
  base::ScriptedInteraction setup, interaction;
  sample::CreateDemoDealership(data, setup);
  base::SetProgramDirectory(data);
  base::SetSiteDirectory(QString());
  app::ShellLifecycle lifecycle(app::ParseStartupArguments({}), interaction);
  MainWindow window(lifecycle);
  PreviewCommands* commands = PreviewCommands::Install(window, lifecycle.settings(), interaction);
  const QString site = data + QStringLiteral("site/");
  auto url = [&](const char* file) {
    return QUrl::fromLocalFile(site + QStringLiteral("mobil/") + QLatin1String(file));
  };
  bool ran = false;
  commands->SetMobileWindowShower([&](MobilePreviewWindow& w) {
    ran = true;
    w.show();
    ASSERT_EQ(NextChecked(w), std::make_pair(url("geb.htm"), false));
    // A vehicle of the list: its detail page.
    ASSERT_TRUE(ClickOn(w, QStringLiteral("a[href=\"geb1.htm\"]")));
    EXPECT_EQ(NextChecked(w), std::make_pair(url("geb1.htm"), false));
    EXPECT_EQ(w.address_list()->currentText(), url("geb1.htm").toString());
    EXPECT_EQ(w.view()->url(), url("geb1.htm"));
    // The footer's "Kontakt".
    ASSERT_TRUE(ClickOn(w, QStringLiteral("[data-role=footer] a[href=\"meinung.htm\"]")));
    EXPECT_EQ(NextChecked(w), std::make_pair(url("meinung.htm"), false));
    EXPECT_EQ(w.view()->url(), url("meinung.htm"));
    // "Zurück" on the page that stands for everything outside the mobile site.
    w.Navigate(url("noextern.htm"));
    EXPECT_EQ(NextChecked(w), std::make_pair(url("noextern.htm"), false));
    ASSERT_TRUE(ClickOn(w, QStringLiteral("a[href=\"index.htm\"]")));
    EXPECT_EQ(NextChecked(w), std::make_pair(url("index.htm"), false));
    EXPECT_EQ(w.view()->url(), url("index.htm"));
  });
  window.editor_tabs()->setCurrentWidget(window.EditorPage(17));  // "Gebrauchtwagen"
  window.command(Command::kMobilePreview)->setEnabled(true);
  window.command(Command::kMobilePreview)->trigger();
  EXPECT_TRUE(ran);
  for (const auto& shown : interaction.shown())
    EXPECT_EQ(shown.kind, base::ScriptedInteraction::Kind::kWarning) << shown.text.toStdString();
}

TEST(BrowserEngineTest, RootRunsWithoutTheSandboxAndANormalUserKeepsIt) {
  const QByteArray saved = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
  const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
  qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
  EXPECT_FALSE(BrowserEngineRefusal(true).isEmpty());  // it would end the program
  EXPECT_TRUE(BrowserEngineRefusal(false).isEmpty());
  EXPECT_FALSE(PrepareBrowserEngine(false));
  EXPECT_FALSE(qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"));
  EXPECT_TRUE(PrepareBrowserEngine(true));
  EXPECT_EQ(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), "1");
  EXPECT_TRUE(BrowserEngineRefusal(true).isEmpty());
  EXPECT_FALSE(PrepareBrowserEngine(true));  // once is enough
  qputenv("QTWEBENGINE_DISABLE_SANDBOX", saved);
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}

TEST(BrowserEngineTest, AnEngineThatEndsIsReportedAndTheWindowStays) {
  testing::TempDir dir;
  dir.Write("site/mobil/index.htm",
            "<p>Dies ist die mobile Version der Webseite, hier geht es "
            "zur klassischen Website</p>");
  base::ScriptedInteraction interaction;
  base::IniFile settings(dir.File("Qel.dat"));
  MobilePreviewWindow w(settings, interaction, dir.path() + "site/", "mobil/index.htm",
                        QRect(0, 0, 1920, 1200));
  Q_EMIT w.view()->page()->renderProcessTerminated(QWebEnginePage::CrashedTerminationStatus, 11);
  ASSERT_EQ(interaction.shown().size(), 1);
  EXPECT_EQ(interaction.shown()[0].kind, base::ScriptedInteraction::Kind::kError);
  EXPECT_EQ(interaction.shown()[0].caption, QStringLiteral("Mobile Vorschau"));
  EXPECT_TRUE(interaction.shown()[0].text.startsWith("Die Vorschau kann die Seite nicht"));
}

TEST(MobilePreviewLayoutTest, TheDeviceListIsWholeAlsoForANarrowPhone) {
  testing::TempDir dir;
  dir.Write("site/mobil/index.htm",
            "<p>Dies ist die mobile Version der Webseite, hier geht es "
            "zur klassischen Website</p>");
  base::ScriptedInteraction interaction;
  base::IniFile settings(dir.File("Qel.dat"));
  settings.WriteString("Allgemein", "MVorschau", "iPhone 3 (320x480)");
  MobilePreviewWindow w(settings, interaction, dir.path() + "site/", "mobil/index.htm",
                        QRect(0, 0, 1920, 1200));
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  QComboBox* devices = w.device_list();
  EXPECT_GE(devices->width(),
            devices->fontMetrics().horizontalAdvance(devices->currentText()) + 20);
  // The browser keeps the phone's size.
  EXPECT_GE(w.view()->height(), 480);
  EXPECT_GE(w.view()->width(), 320);
}

TEST(PageOpenerTest, WithoutADefaultBrowserThePageOpensInTheProgramsOwnWindow) {
  testing::TempDir dir;
  dir.Write("site/geb.htm", "<html><body><h1>Gebrauchtwagen</h1></body></html>");
  const QString page = dir.path() + QStringLiteral("site/geb.htm");
  const QString false_program = QStandardPaths::findExecutable(QStringLiteral("false"));
  const QString true_program = QStandardPaths::findExecutable(QStringLiteral("true"));
  const struct {
    QString launcher;
    bool own_window;
  } cases[] = {
      {false_program, true},                         // xdg-open finds no browser
      {dir.path() + QStringLiteral("fehlt"), true},  // no xdg-open at all
      {QString(), true},                             // nothing on the path
      {true_program, false},                         // the browser started
  };
  for (const auto& c : cases) {
    QWidget parent;
    base::ScriptedInteraction interaction;
    PageOpener opener(interaction, &parent);
    opener.SetLauncher(c.launcher);
    QSignalSpy shown(&opener, &PageOpener::shownInOwnWindow);
    opener.Open(page, QStringLiteral("Vorschau"), QStringLiteral("Die Vorschau"));
    if (c.own_window) {
      ASSERT_TRUE(shown.count() == 1 || shown.wait(10000)) << c.launcher.toStdString();
      auto* w = shown.at(0).at(0).value<BrowserWindow*>();
      EXPECT_EQ(w->windowTitle(), QStringLiteral("Vorschau"));
      EXPECT_EQ(w->view()->url(), QUrl::fromLocalFile(page));
      ASSERT_EQ(interaction.shown().size(), 1);
      EXPECT_EQ(interaction.shown()[0].kind, base::ScriptedInteraction::Kind::kInfo);
      EXPECT_TRUE(interaction.shown()[0].text.startsWith(
          "Die Vorschau wird im Fenster des Programms gezeigt, weil sich kein Standard-Browser "
          "starten ließ."));
    } else {
      EXPECT_FALSE(shown.wait(1500));
      EXPECT_TRUE(interaction.shown().isEmpty());
    }
  }
}

}  // namespace
}  // namespace karvista::gui
