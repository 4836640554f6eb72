#include "gui/documents/expose_windows.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/shell_lifecycle.h"
#include "app/startup.h"
#include "base/ini_file.h"
#include "base/interaction.h"
#include "base/paths.h"
#include "gui/app/composition_root.h"
#include "gui/app/main_window.h"
#include "gui/editor/page_editor.h"
#include "gui/editor/picture_panel.h"
#include "gui/editor/vehicle_page.h"
#include "gui/pictures/picture_commands.h"
#include "gui/toolkit/data_source.h"
#include "gui/toolkit/db_rich_edit.h"
#include "sample/demo_site.h"
#include "store/site_catalogue.h"
#include "store/site_data_module.h"
#include "support/temp_dir.h"

namespace karvista::gui {
namespace {

QString RunTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  EXPECT_TRUE(p.waitForFinished(30000)) << program.toStdString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The editor on the sample dealership, as the program opens it.
class ExposeWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base::SetProgramDirectory(dir_.File(QStringLiteral("data/")));
    {
      base::ScriptedInteraction quiet;
      sample::CreateDemoDealership(base::ProgramDirectory(), quiet);
    }
    lifecycle_ =
        std::make_unique<app::ShellLifecycle>(app::ParseStartupArguments({}), interaction_);
    window_ = std::make_unique<MainWindow>(*lifecycle_);
    adapter_ =
        std::make_unique<SiteDataModuleAdapter>(*window_, lifecycle_->settings(), interaction_);
    window_->SetDataModule(adapter_.get());
    window_->resize(1280, 900);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    editor().ShowPage(store::page::kUsedCars);
    QApplication::processEvents();
  }
  void TearDown() override {
    adapter_.reset();
    window_.reset();
    lifecycle_.reset();
  }
  PageEditor& editor() { return adapter_->editor(); }
  static void Click(QAbstractButton* b) {
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isEnabled()) << b->text().toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
    QApplication::processEvents();
  }
  template <class W>
  static W* Find(QWidget& parent, const QString& text) {
    for (W* w : parent.findChildren<W*>())
      if (w->text() == text) return w;
    return nullptr;
  }

  karvista::testing::TempDir dir_;
  base::ScriptedInteraction interaction_;
  std::unique_ptr<app::ShellLifecycle> lifecycle_;
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<SiteDataModuleAdapter> adapter_;
};

TEST_F(ExposeWindowsTest, ExposeOfTheUsedCarIsSavedAsPdfFromThePreview) {
  store::RecordSet& car = adapter_->data().Table(QStringLiteral("geb"));
  ASSERT_GT(car.RecordCount(), 0);
  const QString maker = car.Value(QStringLiteral("Hersteller")).toString();
  const QString model = car.Value(QStringLiteral("Bezeichnung")).toString();
  ASSERT_FALSE(model.isEmpty());

  PictureCommands& commands = *editor().picture_commands();
  bool asked = false;
  commands.expose_options_runner = [&](QDialog& dialog) {
    asked = true;
    EXPECT_NE(qobject_cast<ExposeOptionsDialog*>(&dialog), nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Exposeassistent"));
    Click(Find<QRadioButton>(dialog, QStringLiteral("Quer")));
    dialog.accept();
  };
  const QString pdf = dir_.File(QStringLiteral("out/Exposé Gebrauchtwagen"));
  QDir().mkpath(dir_.File(QStringLiteral("out")));
  interaction_.Queue(pdf);
  bool previewed = false;
  commands.expose_preview_runner = [&](ExposePreviewWindow& preview) {
    previewed = true;
    EXPECT_TRUE(preview.isVisible());
    EXPECT_GT(preview.preview()->pageCount(), 0);
    Click(preview.findChild<QPushButton*>(QStringLiteral("SavePdf")));
  };
  Click(editor().picture_panel()->button(PictureCommand::kExpose));
  ASSERT_TRUE(asked);
  ASSERT_TRUE(previewed);
  EXPECT_FALSE(interaction_.answers_left());

  // The ".pdf" the dealer left off is added; the landscape choice is kept for the next time.
  const QString file = pdf + QStringLiteral(".pdf");
  ASSERT_TRUE(QFileInfo::exists(file)) << interaction_.texts().join('\n').toStdString();
  EXPECT_TRUE(RunTool("pdfinfo", {file}).contains(QStringLiteral("842 x 595 pts (A4)")));
  const QString text = RunTool("pdftotext", {file, "-"});
  EXPECT_TRUE(text.contains(model)) << text.toStdString();
  if (!maker.isEmpty()) {
    EXPECT_TRUE(text.contains(maker)) << text.toStdString();
  }
  EXPECT_EQ(
      lifecycle_->settings().ReadInteger(QStringLiteral("Expose"), QStringLiteral("Format"), 0), 1);
}

TEST_F(ExposeWindowsTest, PriceBoxWithoutCaptionInTheRecordIsNamedByItsNumber) {
  const QString captions[3] = {QStringLiteral("Barpreis"), QStringLiteral("Finanzierung"),
                               QString()};
  ExposeOptionsDialog dialog(documents::ExposeOptions(), captions, window_.get());
  QStringList boxes;
  for (int i = 1; i <= 3; ++i) {
    auto* box = dialog.findChild<QCheckBox*>(QStringLiteral("Preis%1").arg(i));
    ASSERT_NE(box, nullptr);
    boxes << box->text();
  }
  EXPECT_EQ(boxes, QStringList({"Barpreis", "Finanzierung", "Preis 3"}));
}

TEST_F(ExposeWindowsTest, FreePageAsksForItsOwnOptionsAndPrintsItsTitle) {
  editor().ShowPage(store::FreePagePageNumber(1));
  QApplication::processEvents();
  QPushButton* expose = editor().picture_panel()->button(PictureCommand::kExpose);
  ASSERT_TRUE(expose->isEnabled());
  DataSource* source = editor().Source(editor().picture_panel()->binding().main_table);
  ASSERT_NE(source, nullptr);
  const QString title = source->String(QStringLiteral("Titel"));
  ASSERT_FALSE(title.isEmpty());

  PictureCommands& commands = *editor().picture_commands();
  commands.expose_options_runner = [&](QDialog& dialog) {
    EXPECT_NE(qobject_cast<FreeExposeOptionsDialog*>(&dialog), nullptr);
    dialog.accept();
  };
  const QString file = dir_.File(QStringLiteral("haus.pdf"));
  commands.expose_preview_runner = [&](ExposePreviewWindow& preview) {
    EXPECT_TRUE(preview.SavePdf(file));
  };
  Click(expose);
  EXPECT_TRUE(RunTool("pdfinfo", {file}).contains(QStringLiteral("595 x 842 pts (A4)")));
  const QString text = RunTool("pdftotext", {file, "-"});
  EXPECT_TRUE(text.contains(title.simplified())) << text.toStdString();
}

TEST_F(ExposeWindowsTest, CancelledOptionsShowNoPreviewAndKeepTheOptions) {
  PictureCommands& commands = *editor().picture_commands();
  commands.expose_options_runner = [&](QDialog& dialog) {
    Click(Find<QRadioButton>(dialog, QStringLiteral("Quer")));
    dialog.reject();
  };
  bool previewed = false;
  commands.expose_preview_runner = [&](ExposePreviewWindow&) { previewed = true; };
  Click(editor().picture_panel()->button(PictureCommand::kExpose));
  EXPECT_FALSE(previewed);
  EXPECT_EQ(
      lifecycle_->settings().ReadInteger(QStringLiteral("Expose"), QStringLiteral("Format"), 0), 0);
}

TEST_F(ExposeWindowsTest, AssistantAddsTheTickedItemToTheDescriptionOfTheRecord) {
  auto* page = qobject_cast<VehiclePage*>(editor().page(store::page::kUsedCars));
  ASSERT_NE(page, nullptr);
  auto* desc = qobject_cast<DBRichEdit*>(page->control(QStringLiteral("Beschreibung")));
  ASSERT_NE(desc, nullptr);
  const QString before = desc->toPlainText();
  DataSource* source = editor().Source(QStringLiteral("TableGeb"));
  ASSERT_NE(source, nullptr);
  ASSERT_FALSE(source->editing());
  QString item;
  page->assistant_runner = [&](EquipmentAssistantDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Ausstattungsassistent"));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    for (QCheckBox* box : dialog.boxes()) {
      // An item without umlauts: the stored text is RTF, which escapes them.
      const bool ascii = box->text().toLatin1() == box->text().toUtf8();
      if (ascii && !box->isChecked() && !before.contains(box->text())) {
        item = box->text();
        // On the box itself: the grid's column is wider than the box and its caption.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        EXPECT_TRUE(box->isChecked());
        break;
      }
    }
    dialog.accept();
  };
  Click(page->assistant_button());
  ASSERT_FALSE(item.isEmpty());
  EXPECT_TRUE(desc->toPlainText().contains(item));
  EXPECT_TRUE(desc->toPlainText().contains(before.trimmed().left(20)));
  EXPECT_TRUE(source->editing());
  ASSERT_TRUE(source->Post());
  store::RecordSet& car = adapter_->data().Table(QStringLiteral("geb"));
  EXPECT_TRUE(car.Value(QStringLiteral("Beschreibung")).toString().contains(item));

  // Cancelled, nothing changes and the record stays as it is.
  page->assistant_runner = [&](EquipmentAssistantDialog& dialog) {
    dialog.boxes().front()->toggle();
    dialog.reject();
  };
  const QString after = desc->toPlainText();
  Click(page->assistant_button());
  EXPECT_EQ(desc->toPlainText(), after);
  EXPECT_FALSE(source->editing());
}

}  // namespace
}  // namespace karvista::gui
