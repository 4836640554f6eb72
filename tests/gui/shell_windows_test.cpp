#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "base/ini_file.h"
#include "base/paths.h"
#include "gui/app/help_assistant_window.h"
#include "gui/app/main_window.h"
#include "gui/app/options_dialog.h"
#include "gui/app/shell_runner.h"
#include "gui/app/tips_window.h"
#include "gui/toolkit/wait_window.h"
#include "support/temp_dir.h"

namespace karvista::gui {
namespace {

using base::ScriptedInteraction;
using karvista::testing::TempDir;

// The data module is not part of the shell; this one logs what the shell asks of it.
class LoggingDataModule : public app::DataModuleHooks {
 public:
  explicit LoggingDataModule(QStringList& log) : log_(log) {}
  bool IsConnected() const override { return true; }
  QString MenuLabel(int nr) const override { return QStringLiteral("Seite%1").arg(nr); }
  void PostPendingEdits() override { log_ << "post"; }
  void PackAllTables(base::Progress& progress) override {
    auto* wait = dynamic_cast<WaitWindow*>(&progress);
    log_ << QStringLiteral("pack in wait window: %1 %2/%3")
                .arg(wait && wait->isVisible() ? wait->caption() : QStringLiteral("-"))
                .arg(wait ? wait->position() : -1)
                .arg(wait ? wait->maximum() : -1);
  }
  void CloseAllTables() override { log_ << "close tables"; }
  void SwitchBranch(const QString& caption) override { log_ << "switch " + caption; }

 private:
  QStringList& log_;
};

struct OptionsCase {
  QByteArray settings;  // Qel.dat before
  bool shown_ticked;
  bool toggle;
  bool ok;
  QByteArray after;  // Qel.dat after; empty: no file
};
void PrintTo(const OptionsCase& c, std::ostream* os) {
  *os << (c.shown_ticked ? "ticked" : "unticked") << (c.toggle ? ", toggled" : "")
      << (c.ok ? ", OK" : ", Abbrechen");
}

class OptionsDialogTest : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(OptionsDialogTest, ShowsTheSettingOkWritesItAbbrechenWritesNothing) {
  const OptionsCase& c = GetParam();
  TempDir dir;
  if (!c.settings.isEmpty()) dir.Write(QStringLiteral("Qel.dat"), c.settings);
  base::IniFile settings(dir.File(QStringLiteral("Qel.dat")));
  ScriptedInteraction interaction;
  OptionsDialog dialog(settings, interaction);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Optionen"));
  EXPECT_EQ(dialog.auto_check_box()->text(),
            QStringLiteral("Beim Start automatisch Aktionen laden (erfordert Internetverbindung)"));
  EXPECT_EQ(dialog.ok_button()->text(), QStringLiteral("OK"));
  EXPECT_EQ(dialog.cancel_button()->text(), QStringLiteral("Abbrechen"));
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_EQ(dialog.auto_check_box()->isChecked(), c.shown_ticked);
  // Only the one box is visible; "Systemschrift" exists but never shows.
  int visible_boxes = 0;
  for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) visible_boxes += box->isVisible();
  EXPECT_EQ(visible_boxes, 1);
  if (c.toggle) QTest::mouseClick(dialog.auto_check_box(), Qt::LeftButton);
  QTest::mouseClick(c.ok ? dialog.ok_button() : dialog.cancel_button(), Qt::LeftButton);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), c.ok ? QDialog::Accepted : QDialog::Rejected);
  EXPECT_EQ(dir.Read(QStringLiteral("Qel.dat")), c.after);
  EXPECT_TRUE(interaction.shown().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OptionsDialogTest,
    ::testing::Values(OptionsCase{"", true, false, false, ""},
                      OptionsCase{"", true, true, false, ""},
                      OptionsCase{"", true, false, true, "[Verbindung]\nAutoCheckAtStart=1\n"},
                      OptionsCase{"", true, true, true, "[Verbindung]\nAutoCheckAtStart=0\n"},
                      OptionsCase{"[Verbindung]\r\nAutoCheckAtStart=0\r\n", false, true, false,
                                  "[Verbindung]\r\nAutoCheckAtStart=0\r\n"},
                      OptionsCase{"[Verbindung]\r\nAutoCheckAtStart=0\r\n", false, true, true,
                                  "[Verbindung]\r\nAutoCheckAtStart=1\r\n"}));

TEST(HelpAssistantWindowTest, RightsTopicStepsThroughItsThreeSteps) {
  HelpAssistantWindow window(0);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Assistent-Ungen\xC3\xBCgende Rechte"));
  EXPECT_EQ(window.back_button()->text(), QString::fromUtf8("Zur\xC3\xBC"
                                                            "ck"));
  EXPECT_EQ(window.forward_button()->text(), QStringLiteral("Weiter"));
  EXPECT_EQ(window.finish_button()->text(), QStringLiteral("Fertig"));

  struct Expected {
    const char* title;
    bool back;
    bool forward;
  };
  const Expected steps[] = {
      {"Schritt 1", false, true}, {"Schritt 2", true, true}, {"Schritt 3", true, false}};
  for (const Expected& e : steps) {
    EXPECT_EQ(window.step_title(), QString::fromUtf8(e.title));
    EXPECT_EQ(window.back_button()->isEnabled(), e.back) << e.title;
    EXPECT_EQ(window.forward_button()->isEnabled(), e.forward) << e.title;
    EXPECT_TRUE(window.picture_shown()) << e.title;
    EXPECT_FALSE(window.step_text().isEmpty());
    if (e.forward) QTest::mouseClick(window.forward_button(), Qt::LeftButton);
  }
  QTest::mouseClick(window.back_button(), Qt::LeftButton);
  EXPECT_EQ(window.step_title(), QStringLiteral("Schritt 2"));
  QTest::mouseClick(window.finish_button(), Qt::LeftButton);
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.result(), QDialog::Accepted);
}

TEST(HelpAssistantWindowTest, MapTopicIsLargeAndHasFourSteps) {
  HelpAssistantWindow window(1);
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Google-Maps-Assistent"));
  EXPECT_EQ(window.size(), QSize(950, 800));
  for (int i = 0; i < 5; ++i) window.forward_button()->click();
  EXPECT_EQ(window.step_title(), QStringLiteral("Schritt 4"));
  EXPECT_TRUE(window.picture_shown());
}

class MainWindowTest : public ::testing::Test {
 protected:
  std::unique_ptr<app::ShellLifecycle> Lifecycle(const QByteArray& settings,
                                                 const QStringList& args = {}) {
    base::SetProgramDirectory(dir_.path());
    if (!settings.isEmpty()) dir_.Write(QStringLiteral("Qel.dat"), settings);
    return std::make_unique<app::ShellLifecycle>(app::ParseStartupArguments(args), interaction_);
  }

  TempDir dir_;
  ScriptedInteraction interaction_;
  QStringList log_;
};

TEST_F(MainWindowTest, FrameHasEveryEditorTabMenusCommandBarAndCaption) {
  auto lifecycle = Lifecycle("[Allgemein]\nVersionTip=3090\n");
  MainWindow window(*lifecycle);
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Karvista 3.09.0"));
  QTabWidget* tabs = window.editor_tabs();
  ASSERT_EQ(tabs->count(), 39);
  EXPECT_EQ(tabs->tabText(0), QStringLiteral("Grundeinstellungen"));
  EXPECT_EQ(tabs->tabText(38), QString::fromUtf8("Datenschutzerkl\xC3\xA4rung"));
  EXPECT_EQ(window.EditorPage(-7), tabs->widget(0));
  EXPECT_EQ(window.EditorPage(41)->objectName(), QStringLiteral("Topangebote14Tab"));
  EXPECT_EQ(window.EditorPage(3)->objectName(), QStringLiteral("UnserHausTab"));
  EXPECT_EQ(window.EditorPage(-5)->objectName(), QStringLiteral("Layout2Tab"));
  EXPECT_EQ(window.EditorPage(99), nullptr);
  QStringList page_numbers;
  for (int i = 0; i < tabs->count(); ++i) {
    page_numbers << QString::number(tabs->widget(i)->property("pageNumber").toInt());
  }
  EXPECT_EQ(page_numbers.join(','),
            QStringLiteral("-7,-3,-4,-5,-6,-2,-1,0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,38,39,40,"
                           "41,22,34,16,17,18,19,35,20,21,23,36,37"));

  QStringList menus;
  for (QAction* a : window.menuBar()->actions()) menus << a->text();
  EXPECT_EQ(menus, (QStringList{"&Datei", "&Filialen", "&Extras", "&Hilfe"}));
  // The hints as they stand; the tooltips add the keys.
  EXPECT_EQ(window.command(Command::kInsert)->statusTip(),
            QStringLiteral("Fügt einen neuen Datensatz ein"));
  EXPECT_EQ(window.command(Command::kInsert)->toolTip(),
            QStringLiteral("Fügt einen neuen Datensatz ein (Strg+N)"));
  EXPECT_EQ(window.command(Command::kLast)->toolTip(),
            QStringLiteral("Letzer Datensatz (Strg+Ende)"));
  EXPECT_EQ(window.command(Command::kQr)->toolTip(),
            QString::fromUtf8("Erzeugt einen QR-Code zum Scannen f\xC3\xBCr Mobilger\xC3\xA4te"));
  // An empty frame: no record or site command, no formatting without a rich-text editor.
  EXPECT_FALSE(window.command(Command::kFirst)->isEnabled());
  EXPECT_FALSE(window.command(Command::kSend)->isEnabled());
  EXPECT_FALSE(window.command(Command::kBold)->isEnabled());
  EXPECT_TRUE(window.command(Command::kSave)->isEnabled());

  LoggingDataModule data(log_);
  window.SetDataModule(&data);
  EXPECT_TRUE(window.command(Command::kFirst)->isEnabled());
  window.command(Command::kSave)->trigger();
  EXPECT_EQ(log_, QStringList{"post"});
  window.SetDataModule(nullptr);
}

struct BranchCase {
  QByteArray settings;
  QStringList captions;
  bool visible;
};
void PrintTo(const BranchCase& c, std::ostream* os) { *os << "Anzahl " << c.captions.size(); }

class BranchMenuWindowTest : public MainWindowTest,
                             public ::testing::WithParamInterface<BranchCase> {};

TEST_P(BranchMenuWindowTest, FilialenMenuFollowsAnzahl) {
  auto lifecycle = Lifecycle("[Allgemein]\nVersionTip=3090\n" + GetParam().settings);
  MainWindow window(*lifecycle);
  EXPECT_EQ(window.branch_menu_captions(), GetParam().captions);
  EXPECT_EQ(window.branch_menu_visible(), GetParam().visible);
  EXPECT_EQ(window.branch_menu()->title(), QStringLiteral("&Filialen"));
}

INSTANTIATE_TEST_SUITE_P(
    Counts, BranchMenuWindowTest,
    ::testing::Values(BranchCase{"Anzahl=0\nName1=Nord\n", {}, true},
                      BranchCase{"Anzahl=1\nName1=Nord\n", {"Nord"}, false},
                      BranchCase{"Anzahl=2\nName1=Nord\nName2=West\n", {"Nord", "West"}, true}));

TEST_F(MainWindowTest, BranchItemSwitchesAndCarriesTheCheckMark) {
  auto lifecycle = Lifecycle("[Allgemein]\nVersionTip=3090\nAnzahl=2\nName1=Nord\nName2=West\n");
  MainWindow window(*lifecycle);
  LoggingDataModule data(log_);
  window.SetDataModule(&data);
  window.CheckBranchMenuItem(QStringLiteral("Nord"));
  window.branch_menu()->actions().at(1)->trigger();
  EXPECT_EQ(log_, QStringList{"switch West"});
  window.AddBranchMenuItem(QStringLiteral("Ost"));
  window.RebuildBranchMenu({"Nord", "West neu", "Ost"});
  EXPECT_EQ(window.branch_menu_captions(), (QStringList{"Nord", "West neu", "Ost"}));
  window.SetBranchCaption(QStringLiteral("12345ABCDEFGHIJKL"), QStringLiteral("Nord"));
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Karvista 3.09.0 : 12345ABCDEFGHIJKL Nord"));
  window.SetDataModule(nullptr);
}

TEST_F(MainWindowTest, ReleaseNewsOnFirstShowAndFertigRecordsTheRelease) {
  auto lifecycle = Lifecycle("");
  MainWindow window(*lifecycle);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  auto* tips = window.findChild<TipsWindow*>();
  ASSERT_NE(tips, nullptr);
  EXPECT_TRUE(tips->isVisible());
  EXPECT_EQ(tips->show_again_box()->text(),
            QString::fromUtf8(" &Neuerungen beim n\xC3\xA4"
                              "chsten Programmstart wieder anzeigen"));
  EXPECT_FALSE(tips->show_again_box()->isChecked());
  EXPECT_FALSE(tips->previous_button()->isEnabled());
  const QString first = tips->current_title();
  QTest::mouseClick(tips->next_button(), Qt::LeftButton);
  EXPECT_NE(tips->current_title(), first);
  EXPECT_TRUE(tips->previous_button()->isEnabled());
  QTest::mouseClick(tips->finish_button(), Qt::LeftButton);
  base::IniFile settings(dir_.File(QStringLiteral("Qel.dat")));
  EXPECT_EQ(settings.ReadInteger("Allgemein", "VersionTip", 0), 3090);
}

TEST_F(MainWindowTest, ShowAgainKeepsTheNewsAndRepdocShowsNone) {
  {
    auto lifecycle = Lifecycle("");
    MainWindow window(*lifecycle);
    window.show();
    auto* tips = window.findChild<TipsWindow*>();
    ASSERT_NE(tips, nullptr);
    tips->show_again_box()->setChecked(true);
    tips->finish_button()->click();
    EXPECT_FALSE(QFileInfo::exists(dir_.File(QStringLiteral("Qel.dat"))));
  }
  auto lifecycle = Lifecycle("", {"/RepDoc"});
  MainWindow window(*lifecycle);
  window.show();
  EXPECT_EQ(window.findChild<TipsWindow*>(), nullptr);
}

TEST_F(MainWindowTest, CommitDataRequestClosesTablesAndTheEndSkipsPacking) {
  auto lifecycle = Lifecycle("[Allgemein]\nVersionTip=3090\n");
  LoggingDataModule data(log_);
  {
    MainWindow window(*lifecycle);
    window.SetDataModule(&data);
    lifecycle->SetSiteCleaner([this] { log_ << "clear site"; });
    window.show();
    window.HandleSystemShutdown();
    window.close();
    lifecycle->OnDataModuleDestroyed();
  }
  EXPECT_EQ(log_, (QStringList{"close tables", "clear site"}));
  EXPECT_FALSE(QFileInfo::exists(dir_.File(QStringLiteral("registry.ini"))));
}

TEST(ShellRunnerTest, NoAdminSwitchShowsMessageAndGuideButNoMainWindow) {
  TempDir dir;
  ScriptedInteraction interaction;
  interaction.Queue(base::Button::kOk);
  QList<int> guides;
  ShellOptions options;
  options.interaction = &interaction;
  options.show_guide = [&](int topic) {
    guides << topic;
    // No main window exists while the guide is up.
    for (QWidget* w : QApplication::topLevelWidgets()) {
      EXPECT_EQ(qobject_cast<MainWindow*>(w), nullptr);
    }
  };
  const QString data = dir.File(QStringLiteral("neu"));
  EXPECT_EQ(RunKarvista({"--data-dir", data, "/DEBUG:NOADMIN"}, options), 0);
  EXPECT_EQ(guides, QList<int>{0});
  ASSERT_EQ(interaction.shown().size(), 1);
  EXPECT_EQ(interaction.shown().first().caption, QString::fromUtf8("Ungen\xC3\xBCgende Rechte"));
  EXPECT_TRUE(interaction.shown().first().text.contains(QStringLiteral("\r\n\r\n")));
  // The rights check comes before the main window's creation: no settings were touched.
  EXPECT_TRUE(QFileInfo(data).isDir());
  EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("/adslocal.cfg")));
}

TEST(ShellRunnerTest, FullRunEndsDataModuleInTheWaitWindowBeforeTheMainWindow) {
  TempDir dir;
  dir.Write(QStringLiteral("Qel.dat"), "[Allgemein]\nVersionTip=3090\n");
  ScriptedInteraction interaction;
  QStringList log;
  ShellOptions options;
  options.interaction = &interaction;
  options.data_module_factory = [&](MainWindow& window) {
    log << QStringLiteral("created after window: %1").arg(window.editor_tabs()->count());
    QObject::connect(&window, &QObject::destroyed, [&] { log << "window destroyed"; });
    return std::make_unique<LoggingDataModule>(log);
  };
  EXPECT_EQ(RunKarvista({"--exit-when-shown", "--data-dir", dir.path()}, options), 0);
  EXPECT_EQ(log, (QStringList{"created after window: 39", "post",
                              "pack in wait window: Karvista wird beendet 0/60", "close tables",
                              "window destroyed"}));
  EXPECT_TRUE(QFileInfo::exists(dir.File(QStringLiteral("adslocal.cfg"))));
  EXPECT_TRUE(QFileInfo::exists(dir.File(QStringLiteral("registry.ini"))));
  EXPECT_TRUE(interaction.shown().isEmpty());
}

TEST(WaitWindowTest, CaptionAndBarFollowTheProgressCalls) {
  WaitWindow wait;
  wait.show();
  wait.SetCaption(QStringLiteral("Karvista wird beendet"));
  wait.SetMaximum(60);
  wait.SetPosition(0);
  wait.Step(5);
  wait.Step();
  EXPECT_EQ(wait.caption(), QStringLiteral("Karvista wird beendet"));
  EXPECT_EQ(wait.maximum(), 60);
  EXPECT_EQ(wait.position(), 6);
  wait.SetPosition(500);
  EXPECT_EQ(wait.position(), 60);
}

}  // namespace
}  // namespace karvista::gui
