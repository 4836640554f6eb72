#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "app/shell_lifecycle.h"
#include "app/startup.h"
#include "base/paths.h"
#include "gui/app/main_window.h"
#include "gui/editor/page_editor.h"
#include "gui/editor/page_widgets.h"
#include "gui/editor/picture_panel.h"
#include "gui/pictures/document_manager_window.h"
#include "gui/pictures/password_window.h"
#include "gui/pictures/picture_commands.h"
#include "gui/toolkit/db_rich_edit.h"
#include "pictures/document_operations.h"
#include "pictures/protected_users.h"
#include "store/branch_registry.h"
#include "store/connection.h"
#include "store/site_catalogue.h"
#include "store/site_data_module.h"
#include "support/temp_dir.h"

namespace karvista::gui {
namespace {

// The main window with the page editor on a new branch, answering through a script.
class DocumentWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base::SetProgramDirectory(dir_.path());
    dir_.Write("Qel.dat", "[Allgemein]\nVersionTip=3090\n");
    lifecycle_ = std::make_unique<app::ShellLifecycle>(app::ParseStartupArguments({}), ui_);
    window_ = std::make_unique<MainWindow>(*lifecycle_);
    store::CreateFirstBranch(lifecycle_->settings(), dir_.path(), "10001HAUPTSITZ001", "Hauptsitz",
                             ui_);
    store::SiteDataModule::Options o;
    o.program_directory = dir_.path();
    o.interaction = &ui_;
    dm_ = std::make_unique<store::SiteDataModule>(lifecycle_->settings(), o);
    hooks_ = std::make_unique<app::SiteDataModuleHooks>(*dm_);
    window_->SetDataModule(hooks_.get());
    editor_ = std::make_unique<PageEditor>(*window_, *dm_, ui_);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }
  void TearDown() override {
    editor_.reset();
    window_->SetDataModule(nullptr);
    hooks_.reset();
    dm_.reset();
    window_.reset();
  }
  void Click(QPushButton* b) {
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isEnabled()) << b->text().toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
    QApplication::processEvents();
  }
  QString MakeFile(const QString& name, const QByteArray& bytes) {
    QDir().mkpath(dir_.path() + QStringLiteral("Dokumente"));
    const QString path = dir_.path() + QStringLiteral("Dokumente/") + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }

  karvista::testing::TempDir dir_;
  base::ScriptedInteraction ui_;
  std::unique_ptr<app::ShellLifecycle> lifecycle_;
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<store::SiteDataModule> dm_;
  std::unique_ptr<app::SiteDataModuleHooks> hooks_;
  std::unique_ptr<PageEditor> editor_;
};

TEST_F(DocumentWindowsTest, FilesAreLoadedOrderedAndCountedOnTheButton) {
  editor_->ShowPage(store::FreePagePageNumber(1));
  PicturePanel& panel = *editor_->picture_panel();
  const QString a = MakeFile(QStringLiteral("Preisliste März.PDF"), "%PDF a");
  const QString b = MakeFile(QStringLiteral("zubehoer.xls"), "xls b");
  const QString bad = MakeFile(QStringLiteral("seite.PHTML"), "<?php");
  bool ran = false;
  editor_->picture_commands()->document_runner = [&](DocumentManagerWindow& w) {
    ran = true;
    EXPECT_EQ(w.windowTitle(), "+Datei");
    EXPECT_FALSE(w.button(DocumentManagerWindow::Command::kUp)->isEnabled());
    ui_.Queue(a);
    Click(w.button(DocumentManagerWindow::Command::kLoad));
    w.LoadFiles({b, bad});  // as a drop does
    EXPECT_TRUE(ui_.texts().last().contains(QStringLiteral("seite.PHTML")));
    ASSERT_NE(w.path_edit(1), nullptr);
    EXPECT_TRUE(w.path_edit(0)->isReadOnly());
    EXPECT_TRUE(w.path_edit(0)->text().endsWith(QStringLiteral("preisliste_maerz.pdf")));
    // The second is current: up it goes, and the text typed for it goes with it.
    QLineEdit* text = w.text_edit(1);
    text->setFocus();
    EXPECT_EQ(text->text(), "Download");  // what a new document's link says until typed over
    QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(text, QStringLiteral("Zubehoerliste"));
    Click(w.button(DocumentManagerWindow::Command::kUp));
    QApplication::processEvents();
    EXPECT_TRUE(w.path_edit(0)->text().endsWith(QStringLiteral("zubehoer.xls")));
    EXPECT_EQ(w.text_edit(0)->text(), QStringLiteral("Zubehoerliste"));
    EXPECT_FALSE(w.button(DocumentManagerWindow::Command::kUp)->isEnabled());
    EXPECT_TRUE(w.button(DocumentManagerWindow::Command::kDown)->isEnabled());
  };
  Click(panel.button(PictureCommand::kFiles));
  ASSERT_TRUE(ran);
  EXPECT_EQ(panel.button(PictureCommand::kFiles)->text(), "+Dateien (2)");
  const store::Rows rows = dm_->connection().Query(
      QStringLiteral("SELECT \"Datei-Pfad\" AS p, Text AS t FROM dtop1 ORDER BY rowid"));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_TRUE(rows[0].String(QStringLiteral("p")).endsWith(QStringLiteral("zubehoer.xls")));
  EXPECT_EQ(rows[0].String(QStringLiteral("t")), QStringLiteral("Zubehoerliste"));
}

TEST_F(DocumentWindowsTest, PasswoerterAddsAUserWhosePasswordFollowsTheRule) {
  editor_->ShowPage(store::page::kProtected);
  QPushButton* open = window_->findChild<QPushButton*>(QStringLiteral("BitBtnTopSec1PWV"));
  bool ran = false;
  editor_->password_runner = [&](PasswordWindow& w) {
    ran = true;
    EXPECT_EQ(w.windowTitle(), "Passwortverwaltung");
    // Refused first: a special character, then a colon in the login.
    ui_.Queue(std::optional<QString>(QStringLiteral("partner")));
    ui_.Queue(std::optional<QString>(QStringLiteral("Sonne-24")));
    Click(w.button(PasswordWindow::Command::kAdd));
    EXPECT_EQ(ui_.texts().last(), pictures::PasswordRuleMessage());
    ui_.Queue(std::optional<QString>(QStringLiteral("a:b")));
    Click(w.button(PasswordWindow::Command::kAdd));
    ui_.Queue(std::optional<QString>(QStringLiteral("partner")));
    ui_.Queue(std::optional<QString>(QStringLiteral("Sonne24")));
    ui_.Queue(std::optional<QString>(QStringLiteral("Sonne24")));
    Click(w.button(PasswordWindow::Command::kAdd));
    ASSERT_EQ(w.grid()->rowCount(), 1);
    EXPECT_EQ(w.grid()->item(0, 0)->text(), "partner");
    EXPECT_EQ(w.grid()->item(0, 1)->text(), pictures::ProtectedUsers::Mask());
    EXPECT_EQ(w.grid()->horizontalHeaderItem(0)->text(), "Benutzername");
  };
  Click(open);
  ASSERT_TRUE(ran);
  EXPECT_FALSE(ui_.answers_left());
  EXPECT_EQ(dm_->connection()
                .Query(QStringLiteral("SELECT COUNT(*) AS n FROM tops1key WHERE Login = 'partner'"))
                .front()
                .Int(QStringLiteral("n")),
            1);
}

}  // namespace
}  // namespace karvista::gui
