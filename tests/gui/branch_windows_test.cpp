#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "app/shell_lifecycle.h"
#include "app/startup.h"
#include "base/ini_file.h"
#include "base/interaction.h"
#include "base/paths.h"
#include "gui/app/composition_root.h"
#include "gui/app/main_window.h"
#include "gui/branches/branch_registration_window.h"
#include "gui/branches/first_branch_dialog.h"
#include "store/branch_registry.h"
#include "support/temp_dir.h"

namespace karvista::gui {
namespace {

using karvista::testing::TempDir;

class BranchWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base::SetProgramDirectory(dir_.path());
    dir_.Write(QStringLiteral("Qel.dat"), "[Allgemein]\nVersionTip=3090\n");
    lifecycle_ =
        std::make_unique<app::ShellLifecycle>(app::ParseStartupArguments({}), interaction_);
  }
  void TearDown() override {
    data_.reset();
    window_.reset();
    lifecycle_.reset();
  }
  // The program's start with a first branch in place.
  void StartWithFirstBranch() {
    base::IniFile settings(dir_.File(QStringLiteral("Qel.dat")));
    store::CreateFirstBranch(settings, dir_.path(), QStringLiteral("10001HAUPTSITZ001"),
                             QStringLiteral("Hauptsitz"), interaction_);
    window_ = std::make_unique<MainWindow>(*lifecycle_);
    data_ = CreateSiteDataModule(*window_);
    ASSERT_NE(data_, nullptr);
    window_->SetDataModule(data_.get());
  }
  SiteDataModuleAdapter& Adapter() { return static_cast<SiteDataModuleAdapter&>(*data_); }

  TempDir dir_;
  base::ScriptedInteraction interaction_;
  std::unique_ptr<app::ShellLifecycle> lifecycle_;
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<app::DataModuleHooks> data_;
};

TEST_F(BranchWindowsTest, FirstBranchDialogRefusesABadIdentifierAndCreatesAGoodOne) {
  base::IniFile settings(dir_.File(QStringLiteral("Qel.dat")));
  FirstBranchDialog dialog(settings, dir_.path(), interaction_);
  dialog.show();
  QTest::keyClicks(dialog.identifier_edit(), QStringLiteral("../../x"));
  QTest::keyClicks(dialog.name_edit(), QStringLiteral("Hauptsitz"));
  QTest::mouseClick(dialog.create_button(), Qt::LeftButton);
  ASSERT_EQ(interaction_.shown().size(), 1);
  EXPECT_EQ(interaction_.shown().front().kind, base::ScriptedInteraction::Kind::kWarning);
  EXPECT_TRUE(interaction_.texts().front().contains(QStringLiteral("17 Zeichen")));
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.focusWidget(), dialog.identifier_edit());
  EXPECT_TRUE(store::NeedsFirstBranch(settings));

  dialog.identifier_edit()->setText(QStringLiteral("10001HAUPTSITZ001"));
  QTest::mouseClick(dialog.create_button(), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(settings.ReadString(QStringLiteral("Allgemein"), QStringLiteral("SN1"), QString()),
            QStringLiteral("10001HAUPTSITZ001"));
  EXPECT_TRUE(QFileInfo::exists(dir_.File(QStringLiteral("10001/menu.adt"))));
}

TEST_F(BranchWindowsTest, CancellingTheFirstBranchDialogStartsNothing) {
  window_ = std::make_unique<MainWindow>(*lifecycle_);
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<FirstBranchDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->cancel_button()->click();
  });
  EXPECT_EQ(CreateSiteDataModule(*window_), nullptr);
  EXPECT_FALSE(QFileInfo::exists(dir_.File(QStringLiteral("10001"))));
}

TEST_F(BranchWindowsTest, RegistrationWindowCreatesRenamesAndTheMenuFollows) {
  StartWithFirstBranch();
  EXPECT_FALSE(window_->branch_menu_visible());
  EXPECT_TRUE(window_->windowTitle().endsWith(QStringLiteral("10001HAUPTSITZ001 Hauptsitz")));
  ASSERT_NE(Adapter().registration_action(), nullptr);
  EXPECT_TRUE(window_->extras_menu()->actions().contains(Adapter().registration_action()));

  BranchRegistrationWindow registration(Adapter().data(), interaction_);
  registration.show();
  EXPECT_TRUE(registration.copy_data_choice()->isChecked());
  EXPECT_EQ(registration.branch_list()->count(), 1);
  interaction_.Clear();

  // A name that differs only in case is refused and the name field gets the focus.
  QTest::keyClicks(registration.identifier_edit(), QStringLiteral("10002NORDSTADT002"));
  QTest::keyClicks(registration.new_name_edit(), QStringLiteral("HAUPTSITZ"));
  QTest::mouseClick(registration.create_button(), Qt::LeftButton);
  EXPECT_EQ(interaction_.texts(), QStringList{store::kDuplicateNameText});
  EXPECT_EQ(registration.focusWidget(), registration.new_name_edit());
  EXPECT_EQ(registration.branch_list()->count(), 1);

  interaction_.Clear();
  registration.new_name_edit()->setText(QStringLiteral("Nordstadt"));
  QTest::mouseClick(registration.create_button(), Qt::LeftButton);
  EXPECT_EQ(interaction_.texts(), QStringList{store::kBranchRegisteredText});
  EXPECT_EQ(registration.branch_list()->count(), 2);
  EXPECT_TRUE(registration.identifier_edit()->text().isEmpty());
  EXPECT_TRUE(window_->branch_menu_visible());
  EXPECT_EQ(window_->branch_menu_captions(),
            (QStringList{QStringLiteral("Hauptsitz"), QStringLiteral("Nordstadt")}));
  EXPECT_TRUE(window_->windowTitle().endsWith(QStringLiteral("10002NORDSTADT002 Nordstadt")));

  // Renaming the current branch: the menu at once, the caption after the next switch.
  interaction_.Clear();
  registration.branch_list()->setCurrentRow(1);
  EXPECT_EQ(registration.rename_edit()->text(), QStringLiteral("Nordstadt"));
  registration.rename_edit()->setText(QStringLiteral("Nordstadt-Mitte"));
  QTest::mouseClick(registration.rename_button(), Qt::LeftButton);
  EXPECT_EQ(interaction_.texts(), QStringList{store::kBranchRenamedText});
  EXPECT_EQ(window_->branch_menu_captions(),
            (QStringList{QStringLiteral("Hauptsitz"), QStringLiteral("Nordstadt-Mitte")}));
  EXPECT_TRUE(window_->windowTitle().endsWith(QStringLiteral("Nordstadt")));
  EXPECT_EQ(registration.branch_list()->currentItem()->text(),
            QStringLiteral("10002NORDSTADT002:Nordstadt-Mitte"));

  // A click on the menu item switches back.
  for (QAction* action : window_->branch_menu()->actions())
    if (action->text() == QStringLiteral("Hauptsitz")) action->trigger();
  EXPECT_TRUE(window_->windowTitle().endsWith(QStringLiteral("10001HAUPTSITZ001 Hauptsitz")));
  EXPECT_EQ(Adapter().data().current_branch().number, 1);
  QTest::mouseClick(registration.done_button(), Qt::LeftButton);
  EXPECT_FALSE(registration.isVisible());
}

TEST_F(BranchWindowsTest, WebsiteOverHttpsIsSetPerBranchInTheRegistrationWindow) {
  StartWithFirstBranch();
  // The settings file as the program holds it open.
  base::IniFile& settings = Adapter().data().settings();
  // A branch from before the setting: no value, so its site stays on "http://".
  settings.WriteString(QStringLiteral("Allgemein"), QStringLiteral("HTTPS1"), QString());
  BranchRegistrationWindow registration(Adapter().data(), interaction_);
  registration.show();
  QCheckBox* https = registration.https_check();
  EXPECT_EQ(https->text(), QStringLiteral("Webseite über HTTPS"));
  EXPECT_FALSE(https->isEnabled());  // nothing selected yet

  registration.branch_list()->setCurrentRow(0);
  ASSERT_TRUE(https->isEnabled());
  EXPECT_FALSE(https->isChecked());
  QTest::mouseClick(https, Qt::LeftButton, {}, QPoint(8, https->height() / 2));
  EXPECT_TRUE(store::BranchHttps(settings, 1));

  // A new branch starts on "https://"; each branch shows its own value.
  registration.identifier_edit()->setText(QStringLiteral("10002NORDSTADT002"));
  registration.new_name_edit()->setText(QStringLiteral("Nordstadt"));
  QTest::mouseClick(registration.create_button(), Qt::LeftButton);
  registration.branch_list()->setCurrentRow(1);
  EXPECT_TRUE(https->isChecked());
  QTest::mouseClick(https, Qt::LeftButton, {}, QPoint(8, https->height() / 2));
  EXPECT_FALSE(store::BranchHttps(settings, 2));
  registration.branch_list()->setCurrentRow(0);
  EXPECT_TRUE(https->isChecked());
}

}  // namespace
}  // namespace karvista::gui
