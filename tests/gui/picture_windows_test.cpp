#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>

#include "app/shell_lifecycle.h"
#include "app/startup.h"
#include "base/ini_file.h"
#include "base/paths.h"
#include "documents/pdf_page_renderer.h"
#include "generator/site_generator.h"
#include "generator/store_site_source.h"
#include "gui/app/main_window.h"
#include "gui/dealer_fixture.h"
#include "gui/editor/page_editor.h"
#include "gui/editor/page_widgets.h"
#include "gui/editor/picture_panel.h"
#include "gui/pictures/pdf_page_dialog.h"
#include "gui/pictures/picture_commands.h"
#include "gui/pictures/picture_manager_window.h"
#include "gui/toolkit/data_source.h"
#include "gui/toolkit/db_picture_view.h"
#include "gui/toolkit/db_rich_edit.h"
#include "imaging/picture_info.h"
#include "store/branch_registry.h"
#include "store/site_data_module.h"
#include "support/temp_dir.h"

namespace karvista::gui {
namespace {

using base::Button;

QString Fixture(const QString& name) { return QStringLiteral(TEST_DATA_DIR "/pictures/") + name; }
QByteArray FixtureBytes(const QString& name) {
  QFile f(Fixture(name));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The main window with the page editor on a new branch, answering through a script.
class PictureWindowsTest : public DealerTest {
 protected:
  void SetUp() override {
    DealerTest::SetUp();
    editor_ = std::make_unique<PageEditor>(*window_, *dm_, ui_);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }
  PicturePanel& panel() { return *editor_->picture_panel(); }
  void Click(QPushButton* b) {
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isEnabled()) << b->text().toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
    QApplication::processEvents();
  }
  QString Page(const QString& name) {
    return QString::fromUtf8(dir_.Read(QStringLiteral("site/") + name));
  }

  // The answers these tests queue, under the name they were written with.
  base::ScriptedInteraction& ui_ = interaction_;
};

TEST_F(PictureWindowsTest, APictureLoadedThroughThePanelAndTwoMoreGoOntoTheUsedCarPage) {
  editor_->ShowPage(17);  // used cars
  // The exposé is offered with the picture commands.
  EXPECT_TRUE(panel().button(PictureCommand::kExpose)->isEnabled());
  ASSERT_TRUE(editor_->target()->Insert());
  editor_->target()->SetValue(QStringLiteral("Hersteller"), QStringLiteral("Opel"));
  editor_->target()->SetValue(QStringLiteral("Bezeichnung"), QStringLiteral("Astra Caravan"));

  // "Bild laden" while the car is being entered: the 1600 wide photo, scaled to 800.
  ui_.Queue(Fixture(QStringLiteral("photo_1600x1200.jpg")));
  ui_.Queue(Button::kYes);
  Click(panel().button(PictureCommand::kLoad));
  EXPECT_FALSE(ui_.answers_left());
  EXPECT_EQ(panel().view()->size_text(), "800 x 600");
  EXPECT_EQ(panel().view()->picture_size(), QSize(800, 600));
  store::RecordSet& car = dm_->Table(QStringLiteral("TableGeb"));
  EXPECT_EQ(car.state(), store::RecordSet::State::kBrowse);
  EXPECT_EQ(car.AsString(QStringLiteral("Bezeichnung")), "Astra Caravan");

  // "+Bilder": two files in one go, then the second moves up.
  PictureCommands& commands = *editor_->picture_commands();
  commands.manager_runner = [&](PictureManagerWindow& w) {
    EXPECT_EQ(w.windowTitle(), "+Bilder");
    EXPECT_FALSE(w.button(PictureManagerWindow::Command::kEdit)->isEnabled());
    EXPECT_FALSE(w.button(PictureManagerWindow::Command::kUp)->isEnabled());
    ui_.Queue(Fixture(QStringLiteral("Bild.JPG")) + QLatin1Char('\n') +
              Fixture(QStringLiteral("exact_800x600.jpg")));
    Click(w.button(PictureManagerWindow::Command::kLoad));
    EXPECT_EQ(w.list_view()->model()->rowCount(), 2);
    EXPECT_EQ(w.list_view()->model()->index(0, 0).data().toString(), Fixture("bild.jpg"));
    w.list().pictures().Last();
    w.view()->source()->NotifyChanged();
    EXPECT_EQ(w.view()->size_text(), "800 x 600");
    EXPECT_TRUE(w.button(PictureManagerWindow::Command::kUp)->isEnabled());
    EXPECT_FALSE(w.button(PictureManagerWindow::Command::kDown)->isEnabled());
    Click(w.button(PictureManagerWindow::Command::kUp));
    EXPECT_EQ(w.list_view()->model()->index(0, 0).data().toString(), Fixture("exact_800x600.jpg"));
    EXPECT_FALSE(w.button(PictureManagerWindow::Command::kUp)->isEnabled());
    EXPECT_TRUE(w.button(PictureManagerWindow::Command::kDown)->isEnabled());
  };
  Click(panel().button(PictureCommand::kPictures));
  EXPECT_EQ(panel().button(PictureCommand::kPictures)->text(), "+Bilder (2)");

  // The site: the main picture and the further ones in their new order.
  const QString site = dir_.path() + QStringLiteral("site/");
  generator::StoreSiteSource source(dm_->BranchDirectory());
  generator::SiteRunSettings settings;
  settings.site_directory = site;
  settings.preview_mode = false;
  generator::GenerationHost host;
  base::NullProgress progress;
  generator::GenerateSite(source, host, progress, nullptr, settings, "start");
  EXPECT_EQ(dir_.Read("site/images/geb-1.jpg"), car.AsBytes(QStringLiteral("Bild")));
  const imaging::PictureInfo info = imaging::ReadPictureInfo(dir_.Read("site/images/geb-1.jpg"));
  EXPECT_EQ(QSize(info.width, info.height), QSize(800, 600));
  const int centre = static_cast<int>(
      dm_->Table(QStringLiteral("TableLay")).AsInteger(QStringLiteral("BreiteMitteInnen")));
  ASSERT_GT(centre, 0);
  const QString page = Page(QStringLiteral("geb.php"));
  QString expected;
  if (centre >= 800) {
    expected = QStringLiteral(
        "<img class=\"center border pic\" title=\"Astra Caravan\" alt=\"Astra Caravan\" "
        "src=\"images/geb-1.jpg\" width=\"800\" height=\"600\" />");
  } else {
    expected = QStringLiteral(
                   "<a href=\"images/geb-1.jpg\" rel=\"QV2box[geb-1]\"><img class=\"center border "
                   "pic\" title=\"Astra Caravan\" alt=\"Astra Caravan\" "
                   "src=\"images/showthump.php?b=%1&amp;ex=t&amp;p=geb-1.jpg\" width=\"%1\" "
                   "height=\"%2\" /></a>")
                   .arg(centre)
                   .arg(qRound(600.0 * centre / 800));
  }
  EXPECT_TRUE(page.contains(expected)) << page.toStdString();
  EXPECT_EQ(dir_.Read("site/images/geb-1-1.jpg"), FixtureBytes("exact_800x600.jpg"));
  EXPECT_EQ(dir_.Read("site/images/geb-1-2.jpg"), FixtureBytes("Bild.JPG"));
  EXPECT_LT(page.indexOf("geb-1-1.jpg"), page.indexOf("geb-1-2.jpg"));
  EXPECT_GE(page.indexOf("geb-1-1.jpg"), 0);
}

TEST_F(PictureWindowsTest, APictureDroppedOnThePanelLoadsLikeBildLaden) {
  editor_->ShowPage(17);
  ASSERT_TRUE(editor_->target()->Insert());
  editor_->target()->SetValue(QStringLiteral("Hersteller"), QStringLiteral("VW"));
  ui_.Queue(0);  // JPG
  Q_EMIT panel().view()->filesDropped({Fixture(QStringLiteral("drawing.bmp"))});
  EXPECT_EQ(panel().view()->size_text(), "80 x 60");
  EXPECT_TRUE(dm_->Table(QStringLiteral("TableGeb"))
                  .AsString(QStringLiteral("Bild-Pfad"))
                  .endsWith(QStringLiteral("/drawing.jpg")));
}

TEST_F(PictureWindowsTest, ThePdfPageSelectorListsThePagesAndTakesTheChosenOne) {
  documents::PdfDocument document;
  ASSERT_TRUE(document.Open(Fixture(QStringLiteral("five_pages.pdf")), ui_));
  PdfPageDialog dialog(document);
  EXPECT_EQ(dialog.windowTitle(), "PDF-Seite auswählen");
  QTreeWidgetItem* root = dialog.pages()->topLevelItem(0);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->text(0), "Seiten");
  ASSERT_EQ(root->childCount(), 5);
  EXPECT_EQ(root->child(4)->text(0), "Seite 5");
  EXPECT_EQ(dialog.pages()->currentItem(), root->child(0));
  EXPECT_EQ(dialog.page(), 1);
  dialog.pages()->setCurrentItem(root->child(2));
  EXPECT_EQ(dialog.page(), 3);
  dialog.show();
  QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("Fertig")), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.page(), 3);

  // The root entry is no page: "Fertig" renders nothing.
  PdfPageDialog second(document);
  second.pages()->setCurrentItem(second.pages()->topLevelItem(0));
  EXPECT_EQ(second.page(), 0);
  second.show();
  QTest::mouseClick(second.findChild<QPushButton*>(QStringLiteral("Fertig")), Qt::LeftButton);
  EXPECT_EQ(second.result(), QDialog::Rejected);
  PdfPageDialog third(document);
  third.show();
  QTest::mouseClick(third.findChild<QPushButton*>(QStringLiteral("Abbruch")), Qt::LeftButton);
  EXPECT_EQ(third.page(), 0);
}

}  // namespace
}  // namespace karvista::gui
