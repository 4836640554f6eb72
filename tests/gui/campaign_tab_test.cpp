// "QMX-Web Aktionen" as a dealer uses it: the two campaign lists browse only, the frame follows
// "Aktiv", and the campaigns are loaded and sent through the connection window against the
// campaign stand-in on loopback.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include "app/shell_lifecycle.h"
#include "app/startup.h"
#include "base/ini_file.h"
#include "base/paths.h"
#include "editor/campaign_test_service.h"
#include "editor/campaigns.h"
#include "gui/app/composition_root.h"
#include "gui/app/main_window.h"
#include "gui/connection/connection_window.h"
#include "gui/editor/campaign_commands.h"
#include "gui/editor/campaign_page.h"
#include "gui/editor/page_editor.h"
#include "gui/toolkit/db_controls.h"
#include "store/branch_registry.h"
#include "store/site_catalogue.h"
#include "support/temp_dir.h"

namespace karvista::gui {
namespace {

using base::ScriptedInteraction;
using editor::Campaign;
using editor::CampaignLists;

const QString kDealer = QStringLiteral("10001HAUPTSITZ001");
const QColor kRed(255, 0, 0);
const QColor kGrey(128, 128, 128);

const char kConfig[] =
    "[Dienst]\n"
    "protokoll=schalter.log\n"
    "[Haendler 10001HAUPTSITZ001]\n"
    "webseite=8|Herbst-Check|0\n"
    "webseite=3|Frühjahrs-Check|1\n"
    "infobox=7|Reifenwechsel|0\n";

class CampaignTabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base::SetProgramDirectory(dir_.File(QStringLiteral("data/")));
    base::SetSiteDirectory(QString());
    base::IniFile settings(base::ProgramDirectory() + QStringLiteral("Qel.dat"));
    ScriptedInteraction quiet;
    store::CreateFirstBranch(settings, base::ProgramDirectory(), kDealer,
                             QStringLiteral("Hauptsitz"), quiet);
    dir_.Write(QStringLiteral("aktionen.ini"), kConfig);
    service_ = std::make_unique<karvista::testing::CampaignTestService>(
        dir_.File(QStringLiteral("aktionen.ini")));
    ASSERT_GT(service_->port(), 0);
    settings.WriteString(QStringLiteral("Dienst"), QStringLiteral("AktionenURL"),
                         service_->Url(QStringLiteral("/aktionen")));
    settings.WriteBool(QStringLiteral("Verbindung"), QStringLiteral("AutoCheckAtStart"), false);
  }

  void TearDown() override {
    adapter_.reset();
    window_.reset();
    lifecycle_.reset();
  }

  void Open() {
    lifecycle_ =
        std::make_unique<app::ShellLifecycle>(app::ParseStartupArguments({}), interaction_);
    window_ = std::make_unique<MainWindow>(*lifecycle_);
    adapter_ =
        std::make_unique<SiteDataModuleAdapter>(*window_, lifecycle_->settings(), interaction_);
    window_->SetDataModule(adapter_.get());
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    // Entering a list follows the focus, which needs the active window.
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  }

  // The branch's tables before the program starts.
  void Store(const CampaignLists& lists) {
    store::Connection c(store::BranchDirectoryOf(base::ProgramDirectory(), kDealer));
    c.Connect();
    editor::ReplaceCampaigns(c, lists);
  }

  // Switches to the tab, which binds the commands to the left list.
  CampaignPage& Show() {
    adapter_->editor().ShowPage(store::page::kActions);
    return Page();
  }
  CampaignPage& Page() {
    auto* page = qobject_cast<CampaignPage*>(adapter_->editor().page(store::page::kActions));
    EXPECT_NE(page, nullptr);
    return *page;
  }
  RecordGrid& Grid(int i) { return *Page().grids().at(i); }
  DBCheckBox* AktivBox(int i) { return Grid(i).form()->findChild<DBCheckBox*>("Aktiv"); }
  // A click on the box itself, as the dealer aims (the control is as wide as its column).
  void Tick(DBCheckBox* box) {
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
  }
  bool Enabled(Command id) { return window_->command(id)->isEnabled(); }
  CampaignLists Stored() { return editor::ReadCampaigns(adapter_->data().connection()); }

  // Answers the connection window: the start button, then "Fertig".
  void AnswerWindow() {
    adapter_->campaign_commands()->SetWindowShower([this](ConnectionWindow& w) {
      w.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
      opened_with_ = w.status_label()->text();
      start_caption_ = w.start_button()->text();
      QTest::mouseClick(w.start_button(), Qt::LeftButton);
      ended_with_ = w.status_label()->text();
      QTest::mouseClick(w.cancel_button(), Qt::LeftButton);
    });
  }

  karvista::testing::TempDir dir_;
  std::unique_ptr<karvista::testing::CampaignTestService> service_;
  ScriptedInteraction interaction_;
  std::unique_ptr<app::ShellLifecycle> lifecycle_;
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<SiteDataModuleAdapter> adapter_;
  QString opened_with_, start_caption_, ended_with_;
};

TEST_F(CampaignTabTest, TheListsAreBrowseOnlyAndTheFrameFollowsAktiv) {
  Store({{{3, QStringLiteral("Frühjahrs-Check"), true}, {8, QStringLiteral("Herbst-Check"), false}},
         {{7, QStringLiteral("Reifenwechsel"), false}}});
  Open();
  CampaignPage& page = Show();
  ASSERT_EQ(page.grids().size(), 2);
  EXPECT_EQ(Grid(0).model()->rowCount(), 2);
  EXPECT_EQ(Grid(1).model()->rowCount(), 1);
  auto browse_only = [this] {
    for (Command id : {Command::kFirst, Command::kPrior, Command::kNext, Command::kLast})
      EXPECT_TRUE(Enabled(id)) << int(id);
    for (Command id : {Command::kInsert, Command::kDelete, Command::kPost, Command::kCancel,
                       Command::kUp, Command::kDown})
      EXPECT_FALSE(Enabled(id)) << int(id);
  };
  browse_only();
  // The left list is bound; the right one is neutral.
  EXPECT_EQ(Grid(0).frame_colour(), kRed);
  EXPECT_EQ(Grid(1).frame_colour(), Grid(1).palette().color(QPalette::Window));

  // Unticking "Aktiv" greys the frame at once and the switch is in the table.
  Tick(AktivBox(0));
  EXPECT_EQ(Grid(0).frame_colour(), kGrey);
  EXPECT_FALSE(Stored().web_pages.front().active);
  Tick(AktivBox(0));
  EXPECT_EQ(Grid(0).frame_colour(), kRed);
  EXPECT_TRUE(Stored().web_pages.front().active);

  // "Nächster" moves to the campaign that is off.
  window_->command(Command::kNext)->trigger();
  EXPECT_EQ(Grid(0).source()->String("Name"), QStringLiteral("Herbst-Check"));
  EXPECT_EQ(Grid(0).frame_colour(), kGrey);

  // Entering the right list binds the commands to it and neutralises the left one.
  QListView* right = Grid(1).list();
  QTest::mouseClick(right->viewport(), Qt::LeftButton, {},
                    right->visualRect(right->model()->index(0, 0)).center());
  EXPECT_EQ(Grid(0).frame_colour(), Grid(0).palette().color(QPalette::Window));
  EXPECT_EQ(Grid(1).frame_colour(), kGrey);
  browse_only();
  // Clicking the box on the card switches the campaign.
  const QRect card = right->visualRect(right->model()->index(0, 0));
  QTest::mouseClick(right->viewport(), Qt::LeftButton, {},
                    CampaignCardDelegate::CheckRect(card).center());
  EXPECT_EQ(Grid(1).frame_colour(), kRed);
  EXPECT_TRUE(Stored().info_boxes.front().active);
  // No record was added or removed on the way.
  EXPECT_EQ(Stored().web_pages.size(), 2u);
  EXPECT_EQ(Stored().info_boxes.size(), 1u);
}

TEST_F(CampaignTabTest, LoadAndSendThroughTheConnectionWindow) {
  Store({{{1, QStringLiteral("Alte Aktion"), true}}, {}});
  Open();
  QTest::qWait(50);
  // Nothing came in at start: the options say no.
  EXPECT_EQ(Stored().web_pages.size(), 1u);
  AnswerWindow();
  CampaignPage& page = Show();
  QTest::mouseClick(page.load_button(), Qt::LeftButton);
  EXPECT_TRUE(interaction_.texts().isEmpty()) << interaction_.texts().join("\n").toStdString();
  EXPECT_EQ(opened_with_, QStringLiteral("QMX-Aktionen holen"));
  EXPECT_EQ(start_caption_, QStringLiteral("Daten laden"));
  EXPECT_EQ(ended_with_, QStringLiteral("Übertragung beendet"));
  const CampaignLists loaded{
      {{3, QStringLiteral("Frühjahrs-Check"), true}, {8, QStringLiteral("Herbst-Check"), false}},
      {{7, QStringLiteral("Reifenwechsel"), false}}};
  EXPECT_EQ(Stored(), loaded);
  EXPECT_EQ(Grid(0).model()->rowCount(), 2);
  EXPECT_EQ(Grid(1).model()->rowCount(), 1);
  EXPECT_EQ(Grid(0).frame_colour(), kRed);

  // The dealer switches the info box on (left unposted in the box) and sends.
  QListView* right = Grid(1).list();
  QTest::mouseClick(right->viewport(), Qt::LeftButton, {},
                    right->visualRect(right->model()->index(0, 0)).center());
  Tick(AktivBox(1));
  QTest::mouseClick(page.send_button(), Qt::LeftButton);
  EXPECT_TRUE(interaction_.texts().isEmpty()) << interaction_.texts().join("\n").toStdString();
  EXPECT_EQ(opened_with_, QStringLiteral("QMX-Aktionen senden"));
  EXPECT_EQ(start_caption_, QStringLiteral("Daten senden"));
  EXPECT_EQ(ended_with_, QStringLiteral("Übertragung beendet"));
  EXPECT_TRUE(QString::fromUtf8(dir_.Read(QStringLiteral("schalter.log")))
                  .contains(QStringLiteral("10001HAUPTSITZ001\tinfoboxen\t7\tReifenwechsel\t1")));

  // A service that answers nonsense leaves the lists as they are, with a German message.
  lifecycle_->settings().WriteString(QStringLiteral("Dienst"), QStringLiteral("AktionenURL"),
                                     service_->Url(QStringLiteral("/kaputt/aktionen")));
  const CampaignLists before = Stored();
  QTest::mouseClick(page.load_button(), Qt::LeftButton);
  EXPECT_EQ(Stored(), before);
  ASSERT_EQ(interaction_.texts().size(), 1);
  EXPECT_TRUE(interaction_.texts().front().startsWith(
      QStringLiteral("Die Antwort des Aktionsdienstes ist unbrauchbar")));
  EXPECT_EQ(ended_with_, QStringLiteral("Übertragung fehlgeschlagen"));
  EXPECT_EQ(Grid(0).model()->rowCount(), 2);
}

TEST_F(CampaignTabTest, TheCampaignsAreLoadedAtStartWhenTheOptionsAskForIt) {
  {
    base::IniFile settings(base::ProgramDirectory() + QStringLiteral("Qel.dat"));
    settings.WriteBool(QStringLiteral("Verbindung"), QStringLiteral("AutoCheckAtStart"), true);
  }
  Open();
  QTRY_COMPARE(Stored().web_pages.size(), size_t(2));
  EXPECT_TRUE(interaction_.texts().isEmpty()) << interaction_.texts().join("\n").toStdString();
  EXPECT_EQ(Grid(0).model()->rowCount(), 2);
}

}  // namespace
}  // namespace karvista::gui
