// The tab "Statistik" with the real browser engine against the account stand-in's statistics
// pages, and the window "QR-Code" over the sample dealership, on Qt's offscreen platform.
#include "gui/publish/publish_windows.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QWebEngineView>

#include "app/shell_lifecycle.h"
#include "app/startup.h"
#include "base/ini_file.h"
#include "base/interaction.h"
#include "base/paths.h"
#include "e2e/publish/test_servers.h"
#include "gui/app/main_window.h"
#include "gui/connection/connection_window.h"
#include "gui/publish/qr_code_window.h"
#include "gui/publish/statistics_page.h"
#include "publish/statistics_address.h"
#include "sample/demo_site.h"
#include "store/site_data_module.h"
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

const QString kStatUser = QStringLiteral("kd10001");
const QString kStatPassword = QStringLiteral("Ge:heim@1 x");

class TestLine : public DialUpLine {
 public:
  bool IsOpen() const override { return open; }
  void HangUp() override {
    ++hang_ups;
    open = false;
  }
  bool open = true;
  int hang_ups = 0;
};

// The sample dealership in a data directory of its own, its data module, and the main window.
class PublishWindowsTest : public ::testing::Test {
 protected:
  PublishWindowsTest() {
    (void)kEngineEnvironment;
    data_dir_ = temp_.File(QStringLiteral("daten/"));
    base::ScriptedInteraction setup;
    sample::CreateDemoDealership(data_dir_, setup);
    base::SetProgramDirectory(data_dir_);
    base::SetSiteDirectory(QString());
    lifecycle_ =
        std::make_unique<app::ShellLifecycle>(app::ParseStartupArguments({}), interaction_);
    window_ = std::make_unique<MainWindow>(*lifecycle_);
    store::SiteDataModule::Options options;
    options.interaction = &interaction_;
    data_ = std::make_unique<store::SiteDataModule>(lifecycle_->settings(), options);
  }
  ~PublishWindowsTest() override {
    windows_.reset();
    data_.reset();
    window_.reset();
  }

  PublishWindows& Windows() {
    if (!windows_) {
      windows_ = std::make_unique<PublishWindows>(*window_, *data_, lifecycle_->settings(),
                                                  interaction_, nullptr);
      // "Aktualisieren" goes through the connection window in its statistics mode: the
      // dealer starts it and closes it again.
      windows_->SetConnectionWindowShower([this](ConnectionWindow& w) {
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        connection_opened_with_ = w.status_label()->text();
        QTest::mouseClick(w.start_button(), Qt::LeftButton);
        connection_ended_with_ = w.status_label()->text();
        QTest::mouseClick(w.cancel_button(), Qt::LeftButton);
      });
    }
    return *windows_;
  }

  // The statistics on one stand-in, the account naming them on a second one.
  void StartServices(const QString& stat_user, const QString& stat_password,
                     const QString& account_password) {
    temp_.Write(QStringLiteral("statistik.ini"),
                QStringLiteral("[Statistik]\npfad=/webalizer/\nbenutzer=%1\npasswort=%2\n"
                               "protokoll=statistik.log\n")
                    .arg(stat_user, stat_password)
                    .toUtf8());
    stats_ = std::make_unique<testing::AccountTestService>(temp_.File("statistik.ini"));
    temp_.Write(QStringLiteral("konto.ini"),
                QStringLiteral("[Kunde %1]\nURL=www.autohaus-sonnental.example\nFTPServer=x\n"
                               "StatURL=127.0.0.1:%2/webalizer/\nStatUser=%3\nStatPW=%4\n")
                    .arg(sample::kDemoBranchIdentifier)
                    .arg(stats_->port())
                    .arg(kStatUser, account_password)
                    .toUtf8());
    account_ = std::make_unique<testing::AccountTestService>(temp_.File("konto.ini"));
    base::IniFile& settings = lifecycle_->settings();
    settings.WriteString(QStringLiteral("Dienst"), QStringLiteral("KontoURL"),
                         account_->Url(QStringLiteral("/konto")));
    settings.WriteString(QStringLiteral("Dienst"), QStringLiteral("LinkURL"), QString());
    settings.WriteString(QStringLiteral("Dienst"), QStringLiteral("BerichtURL"), QString());
  }
  QString StatsUrl(const QString& path) const { return stats_->Url(path); }
  QStringList StatsLog() const {
    return QString::fromUtf8(temp_.Read(QStringLiteral("statistik.log")))
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }

  static QString BodyText(StatisticsPage& page) {
    QString text;
    bool done = false;
    page.web_page()->runJavaScript(QStringLiteral("document.body ? document.body.innerText : ''"),
                                   [&](const QVariant& v) {
                                     text = v.toString();
                                     done = true;
                                   });
    for (int i = 0; i < 600 && !done; ++i) QTest::qWait(50);
    return text;
  }
  // A click as the dealer makes it, with the mouse on the link: the engine treats script
  // clicks differently (history entries without a user's gesture are skipped by "Zurück").
  static void Click(StatisticsPage& page, const QString& id) {
    QVariant rect;
    bool done = false;
    page.web_page()->runJavaScript(
        QStringLiteral("(function(){var r=document.getElementById('%1').getBoundingClientRect();"
                       "return [r.left + r.width / 2, r.top + r.height / 2];})()")
            .arg(id),
        [&](const QVariant& v) {
          rect = v;
          done = true;
        });
    for (int i = 0; i < 600 && !done; ++i) QTest::qWait(50);
    const QVariantList xy = rect.toList();
    ASSERT_EQ(xy.size(), 2) << id.toStdString();
    QWidget* target = page.view()->focusProxy() ? page.view()->focusProxy() : page.view();
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(xy[0].toInt(), xy[1].toInt()));
  }
  static QStringList Items(const QComboBox& list) {
    QStringList items;
    for (int i = 0; i < list.count(); ++i) items << list.itemText(i);
    return items;
  }

  testing::TempDir temp_;
  QString data_dir_;
  base::ScriptedInteraction interaction_;
  std::unique_ptr<app::ShellLifecycle> lifecycle_;
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<store::SiteDataModule> data_;
  std::unique_ptr<PublishWindows> windows_;
  QString connection_opened_with_, connection_ended_with_;
  std::unique_ptr<testing::AccountTestService> stats_;
  std::unique_ptr<testing::AccountTestService> account_;
};

TEST_F(PublishWindowsTest, StatisticsAreShownBehindTheLoginAndStayOnTheStatistics) {
  StartServices(kStatUser, kStatPassword, kStatPassword);
  StatisticsPage* page = Windows().statistics();
  ASSERT_NE(page, nullptr);
  window_->editor_tabs()->setCurrentWidget(window_->EditorPage(-1));
  window_->show();
  EXPECT_EQ(page->parentWidget(), window_->EditorPage(-1));
  EXPECT_EQ(page->refresh_button()->toolTip(),
            QStringLiteral("Lädt die aktuelle Webseitenstatistik vom Webserver."));
  EXPECT_FALSE(page->back_button()->isEnabled());
  EXPECT_FALSE(page->forward_button()->isEnabled());
  QSignalSpy checked(page->web_page(), &StatisticsWebPage::DocumentChecked);
  QSignalSpy refused(page->web_page(), &StatisticsWebPage::Refused);

  page->refresh_button()->click();
  EXPECT_EQ(connection_opened_with_, QStringLiteral("Statistik aktualisieren"));
  EXPECT_EQ(connection_ended_with_, QStringLiteral("Übertragung beendet"));
  ASSERT_TRUE(checked.wait(60000)) << interaction_.texts().join("\n").toStdString();
  EXPECT_FALSE(checked.takeFirst().at(0).toBool());
  EXPECT_TRUE(BodyText(*page).contains(QStringLiteral("Usage Statistics for")));
  // The login reached the server as the browser's answer; the list shows none of it.
  EXPECT_EQ(StatsLog().last(), QStringLiteral("GET /webalizer/ ") + kStatUser);
  EXPECT_EQ(Items(*page->address_list()), QStringList{StatsUrl(QStringLiteral("/webalizer/"))});
  for (const QString& item : Items(*page->address_list())) {
    EXPECT_FALSE(item.contains(kStatUser)) << item.toStdString();
    EXPECT_FALSE(item.contains(QStringLiteral("Ge:heim"))) << item.toStdString();
  }

  Click(*page, QStringLiteral("m202405"));
  ASSERT_TRUE(checked.wait(60000));
  EXPECT_FALSE(checked.takeFirst().at(0).toBool());
  EXPECT_EQ(page->web_page()->url(),
            QUrl(StatsUrl(QStringLiteral("/webalizer/usage_202405.html"))));
  EXPECT_EQ(Items(*page->address_list()),
            (QStringList{StatsUrl(QStringLiteral("/webalizer/")),
                         StatsUrl(QStringLiteral("/webalizer/usage_202405.html"))}));
  EXPECT_EQ(page->address_list()->currentIndex(), 1);
  EXPECT_TRUE(page->back_button()->isEnabled());

  // Another host of this very machine, a folder of the same host and a new window: refused,
  // and nothing of it reaches the server.
  const int requests = int(StatsLog().size());
  Click(*page, QStringLiteral("fremd"));
  ASSERT_TRUE(refused.wait(30000));
  EXPECT_EQ(refused.takeFirst().at(0).toUrl().host(), QStringLiteral("localhost"));
  Click(*page, QStringLiteral("kunden"));
  ASSERT_TRUE(refused.wait(30000));
  EXPECT_EQ(refused.takeFirst().at(0).toUrl().path(), QStringLiteral("/kunden/"));
  Click(*page, QStringLiteral("fenster"));
  ASSERT_TRUE(refused.wait(30000));
  EXPECT_EQ(refused.takeFirst().at(0).toUrl(), QUrl());
  EXPECT_EQ(page->web_page()->url(),
            QUrl(StatsUrl(QStringLiteral("/webalizer/usage_202405.html"))));
  EXPECT_EQ(int(StatsLog().size()), requests);

  // "Zurück" and "Vor" move in the history.
  EXPECT_TRUE(checked.isEmpty());
  page->back_button()->click();
  ASSERT_TRUE(checked.wait(60000));
  checked.clear();
  EXPECT_EQ(page->web_page()->url().toString().toStdString(),
            StatsUrl(QStringLiteral("/webalizer/")).toStdString());
  EXPECT_TRUE(page->forward_button()->isEnabled());

  // A page of the statistics folder that is no statistics page shows the replacement.
  Click(*page, QStringLiteral("kaputt"));
  ASSERT_TRUE(checked.wait(60000));
  EXPECT_TRUE(checked.takeFirst().at(0).toBool());
  EXPECT_EQ(BodyText(*page).trimmed(), publish::kStatisticsUnavailableText);
  EXPECT_TRUE(interaction_.shown().isEmpty()) << interaction_.texts().join("\n").toStdString();
}

TEST_F(PublishWindowsTest, ARefusedLoginIsSentOnceAndShowsTheReplacement) {
  StartServices(kStatUser, kStatPassword, QStringLiteral("falsch"));
  StatisticsPage* page = Windows().statistics();
  QSignalSpy checked(page->web_page(), &StatisticsWebPage::DocumentChecked);
  page->refresh_button()->click();
  ASSERT_TRUE(checked.wait(60000));
  EXPECT_TRUE(checked.takeFirst().at(0).toBool());
  EXPECT_EQ(BodyText(*page).trimmed(), publish::kStatisticsUnavailableText);
  EXPECT_EQ(StatsLog().filter(QStringLiteral(" ?")).size(), 1)
      << StatsLog().join("\n").toStdString();
}

TEST_F(PublishWindowsTest, AnAccountWithoutStatisticsAddressShowsNothing) {
  temp_.Write(QStringLiteral("konto.ini"),
              QStringLiteral("[Kunde %1]\nURL=www.autohaus-sonnental.example\nFTPServer=x\n")
                  .arg(sample::kDemoBranchIdentifier)
                  .toUtf8());
  account_ = std::make_unique<testing::AccountTestService>(temp_.File("konto.ini"));
  lifecycle_->settings().WriteString(QStringLiteral("Dienst"), QStringLiteral("KontoURL"),
                                     account_->Url(QStringLiteral("/konto")));
  StatisticsPage* page = Windows().statistics();
  page->refresh_button()->click();
  ASSERT_EQ(interaction_.shown().size(), 1);
  EXPECT_TRUE(interaction_.shown().first().text.contains(QStringLiteral("keine Statistikadresse")));
  EXPECT_EQ(page->address_list()->count(), 0);
  EXPECT_TRUE(page->web_page()->url().isEmpty());
}

TEST_F(PublishWindowsTest, LeavingTheTabOffersToHangUpADialledLine) {
  StatisticsPage* page = Windows().statistics();
  // A program run that never shows the statistics never starts the browser engine.
  EXPECT_EQ(page->findChild<QWebEngineView*>(), nullptr);
  QTabWidget* tabs = window_->editor_tabs();
  tabs->setCurrentWidget(window_->EditorPage(-1));
  // Without a dialled line nothing is asked.
  tabs->setCurrentWidget(window_->EditorPage(3));
  EXPECT_TRUE(interaction_.shown().isEmpty());

  TestLine line;
  page->SetDialUpLine(&line);
  tabs->setCurrentWidget(window_->EditorPage(-1));
  page->refresh_button()->setEnabled(false);  // as after a refresh over the line
  interaction_.Queue(base::Button::kNo);
  tabs->setCurrentWidget(window_->EditorPage(16));
  ASSERT_EQ(interaction_.shown().size(), 1);
  EXPECT_EQ(interaction_.shown().first().text,
            QStringLiteral("Soll die Verbindung zum Internet abgebaut werden?"));
  EXPECT_EQ(line.hang_ups, 0);
  EXPECT_FALSE(page->refresh_button()->isEnabled());

  tabs->setCurrentWidget(window_->EditorPage(-1));
  interaction_.Queue(base::Button::kYes);
  tabs->setCurrentWidget(window_->EditorPage(3));
  EXPECT_EQ(line.hang_ups, 1);
  EXPECT_TRUE(page->refresh_button()->isEnabled());
  // Moving between other tabs asks nothing.
  tabs->setCurrentWidget(window_->EditorPage(16));
  EXPECT_EQ(interaction_.shown().size(), 2);
  page->SetDialUpLine(nullptr);
}

QString Decode(const QString& file) {
  QProcess p;
  p.start(QStandardPaths::findExecutable(QStringLiteral("zbarimg")),
          {QStringLiteral("-q"), QStringLiteral("--raw"), file});
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

TEST_F(PublishWindowsTest, QrWindowShowsAndSavesTheCodeOfTheChosenPage) {
  PublishWindows& windows = Windows();
  ASSERT_NE(windows.qr_menu_entry(), nullptr);
  EXPECT_EQ(windows.qr_menu_entry()->text(), QStringLiteral("&QR-Code erzeugen"));
  EXPECT_TRUE(window_->file_menu()->actions().contains(windows.qr_menu_entry()));
  EXPECT_TRUE(window_->command(Command::kQr)->isEnabled());

  const QString out = temp_.File(QStringLiteral("codes/"));
  QDir().mkpath(out);
  int shown = 0;
  windows.SetQrWindowShower([&](QrCodeWindow& w) {
    ++shown;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("QR-Code"));
    ASSERT_EQ(w.page_list()->count(), 19);
    EXPECT_EQ(w.page_list()->currentIndex(), 0);
    EXPECT_EQ(w.page_list()->itemText(0), QStringLiteral("Startseite"));
    EXPECT_EQ(w.status_bar()->currentMessage(),
              QStringLiteral("https://www.autohaus-sonnental.example"));
    EXPECT_EQ(w.level_list()->currentText(), QStringLiteral("Level M (15% Fehlerkorrektur)"));
    EXPECT_EQ(w.module_list()->currentText(), QStringLiteral("3px"));
    EXPECT_EQ(w.margin_list()->currentText(), QStringLiteral("4px"));
    EXPECT_EQ(w.size_label()->text(), QStringLiteral("%1px x %1px").arg(w.code().width()));

    w.page_list()->setCurrentIndex(w.page_list()->findData(22));
    EXPECT_EQ(w.address(), QStringLiteral("https://www.autohaus-sonnental.example/gesichert/"));
    EXPECT_EQ(w.status_bar()->currentMessage(), w.address());
    const int width = w.code().width();
    w.module_list()->setCurrentIndex(w.module_list()->findText(QStringLiteral("6px")));
    EXPECT_EQ(w.code().width(), 2 * width);
    EXPECT_EQ(w.size_label()->text(), QStringLiteral("%1px x %1px").arg(2 * width));

    // The proposed name starts in QR-Dir; the directory of the saved file becomes QR-Dir.
    lifecycle_->settings().WriteString(QStringLiteral("Allgemein"), QStringLiteral("QR-Dir"), out);
    const QString file =
        out + QStringLiteral("QRCode-www-autohaus-sonnental-example-gesichert-.png");
    interaction_.Queue(file);
    w.Save();
    ASSERT_FALSE(interaction_.shown().isEmpty());
    EXPECT_EQ(interaction_.shown().last().kind, base::ScriptedInteraction::Kind::kSaveFile);
    EXPECT_EQ(Decode(file), w.address());

    // Saving over it asks first; "Nein" keeps the old file.
    w.page_list()->setCurrentIndex(w.page_list()->findData(16));
    interaction_.Queue(file);
    interaction_.Queue(base::Button::kNo);
    w.Save();
    EXPECT_EQ(Decode(file), QStringLiteral("https://www.autohaus-sonnental.example/gesichert/"));
    EXPECT_TRUE(interaction_.shown().last().text.contains(QStringLiteral("ersetzt werden")));
    interaction_.Queue(file);
    interaction_.Queue(base::Button::kYes);
    w.Save();
    EXPECT_EQ(Decode(file), QStringLiteral("https://www.autohaus-sonnental.example/neu.php"));

    // A vector copy for the printer, in a folder of its own.
    const QString other = temp_.File(QStringLiteral("druck/"));
    QDir().mkpath(other);
    interaction_.Queue(other + QStringLiteral("neu.svg"));
    w.Save();
    EXPECT_TRUE(QFile(other + QStringLiteral("neu.svg")).size() > 0);
    EXPECT_EQ(lifecycle_->settings().ReadString(QStringLiteral("Allgemein"),
                                                QStringLiteral("QR-Dir"), QString()),
              temp_.File(QStringLiteral("druck")));
  });
  window_->command(Command::kQr)->trigger();
  EXPECT_EQ(shown, 1);
  for (const auto& s : interaction_.shown())
    EXPECT_NE(s.kind, base::ScriptedInteraction::Kind::kError) << s.text.toStdString();
}

TEST_F(PublishWindowsTest, QrWindowFollowsTheMenuAndNeedsASiteAddress) {
  // An unticked page leaves the list; the imprint stays even unticked.
  store::RecordSet& menu = data_->Table(QStringLiteral("TableMenu"));
  menu.SetFiltered(false);
  for (int nr : {16, 36}) {
    ASSERT_TRUE(menu.Locate(QStringLiteral("nr"), nr));
    menu.Edit();
    menu.SetValue(QStringLiteral("aktiv"), false);
    menu.Post();
  }
  QList<int> listed;
  Windows().SetQrWindowShower([&](QrCodeWindow& w) {
    for (int i = 0; i < w.page_list()->count(); ++i) listed << w.page_list()->itemData(i).toInt();
  });
  Windows().qr_menu_entry()->trigger();
  EXPECT_FALSE(listed.contains(16));
  EXPECT_TRUE(listed.contains(36));
  EXPECT_TRUE(listed.contains(17));

  // A branch without address (url<i> empty) makes no code: the dealer is told why.
  lifecycle_->settings().WriteString(QStringLiteral("Allgemein"), QStringLiteral("url1"),
                                     QString());
  data_->SetBranch(1);
  listed.clear();
  window_->command(Command::kQr)->trigger();
  EXPECT_TRUE(listed.isEmpty());
  ASSERT_EQ(interaction_.shown().size(), 1);
  EXPECT_TRUE(interaction_.shown().first().text.contains(QStringLiteral("keine Internetadresse")));
}

}  // namespace
}  // namespace karvista::gui
