#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include "app/shell_lifecycle.h"
#include "app/startup.h"
#include "base/ini_file.h"
#include "base/paths.h"
#include "generator/site_generator.h"
#include "generator/store_site_source.h"
#include "gui/app/main_window.h"
#include "gui/dealer_fixture.h"
#include "gui/editor/page_editor.h"
#include "gui/editor/page_widgets.h"
#include "gui/editor/picture_panel.h"
#include "gui/imageeditor/image_editor_dialogs.h"
#include "gui/imageeditor/image_editor_window.h"
#include "gui/imageeditor/image_tools_dialogs.h"
#include "gui/pictures/picture_commands.h"
#include "gui/toolkit/data_source.h"
#include "gui/toolkit/db_picture_view.h"
#include "gui/toolkit/db_rich_edit.h"
#include "imaging/image_effects.h"
#include "imaging/picture_info.h"
#include "imaging/sane_scanner.h"
#include "store/branch_registry.h"
#include "store/site_data_module.h"
#include "support/temp_dir.h"

namespace karvista::gui {
namespace {

using base::Button;

QString Fixture(const QString& name) { return QStringLiteral(TEST_DATA_DIR "/pictures/") + name; }

// The main window with the page editor on a new branch, answering through a script.
class ImageEditorTest : public DealerTest {
 protected:
  void SetUp() override {
    DealerTest::SetUp();
    editor_ = std::make_unique<PageEditor>(*window_, *dm_, ui_);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }
  PicturePanel& panel() { return *editor_->picture_panel(); }
  PictureCommands& commands() { return *editor_->picture_commands(); }
  void Click(QPushButton* b) {
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isEnabled()) << b->text().toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
    QApplication::processEvents();
  }
  static void Trigger(ImageEditorWindow& w, const char* name) {
    QAction* a = w.action(QString::fromUtf8(name));
    ASSERT_NE(a, nullptr) << name;
    ASSERT_TRUE(a->isEnabled()) << name;
    a->trigger();
    QApplication::processEvents();
  }
  // A used car with the 1600 x 1200 photo, scaled to 800 x 600 on loading.
  store::RecordSet& CarWithPhoto() {
    editor_->ShowPage(17);
    EXPECT_TRUE(editor_->target()->Insert());
    editor_->target()->SetValue(QStringLiteral("Hersteller"), QStringLiteral("Opel"));
    editor_->target()->SetValue(QStringLiteral("Bezeichnung"), QStringLiteral("Astra Caravan"));
    ui_.Queue(Fixture(QStringLiteral("photo_1600x1200.jpg")));
    ui_.Queue(Button::kYes);
    Click(panel().button(PictureCommand::kLoad));
    EXPECT_FALSE(ui_.answers_left());
    ui_.Clear();
    return dm_->Table(QStringLiteral("TableGeb"));
  }

  // The answers these tests queue, under the name they were written with.
  base::ScriptedInteraction& ui_ = interaction_;
};

TEST_F(ImageEditorTest, ACroppedAndTurnedPictureIsTakenOverOntoTheUsedCarPage) {
  store::RecordSet& car = CarWithPhoto();
  ASSERT_EQ(car.AsInteger(QStringLiteral("Breite")), 800);
  bool ran = false;
  commands().editor_runner = [&](ImageEditorWindow& w) {
    ran = true;
    EXPECT_EQ(w.windowTitle(), "Karvista Grafikverarbeitung");
    // Larger than the view: it starts fitted, the slider and the list tell the zoom.
    const int zoom = w.zoom_slider()->value();
    EXPECT_LT(zoom, 100);
    EXPECT_GE(zoom, 1);
    EXPECT_EQ(w.canvas()->zoom(), zoom);
    EXPECT_EQ(w.zoom_list()->currentText(), QString::number(zoom));
    EXPECT_LE(w.canvas()->width(), w.scroll_area()->viewport()->width());
    EXPECT_FALSE(w.action(QStringLiteral("Rückgängig"))->isEnabled());
    EXPECT_FALSE(w.action(QStringLiteral("Zurechtschneiden"))->isEnabled());

    // "100" from the list zooms to it; then back to "Fit".
    w.zoom_list()->setCurrentText(QStringLiteral("100"));
    Q_EMIT w.zoom_list()->textActivated(QStringLiteral("100"));
    EXPECT_EQ(w.zoom_slider()->value(), 100);
    EXPECT_EQ(w.canvas()->size(), QSize(800, 600));
    Q_EMIT w.zoom_list()->textActivated(QStringLiteral("Fit"));
    EXPECT_EQ(w.zoom_slider()->value(), zoom);

    // A rectangle dragged with the mouse at 100 %: 400 x 300 from (100, 50).
    w.zoom_slider()->setValue(100);
    QWidget* canvas = w.canvas();
    QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(100, 50));
    QTest::mouseMove(canvas, QPoint(300, 200));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(500, 350));
    Trigger(w, "Zurechtschneiden");
    EXPECT_EQ(w.canvas()->size(), QSize(400, 300));

    // "Drehen" by 90 degrees (counter-clockwise) through its dialog.
    w.dialog_runner = [](QDialog& d) {
      auto& rotate = dynamic_cast<RotateDialog&>(d);
      EXPECT_EQ(rotate.windowTitle(), "Drehen Vorschau");
      EXPECT_EQ(rotate.angle_box()->minimum(), -359);
      EXPECT_EQ(rotate.angle_box()->value(), 0);
      rotate.angle_box()->setValue(90);
      EXPECT_FALSE(rotate.preview()->pixmap().isNull());
      rotate.accept();
    };
    Trigger(w, "Drehen");
    EXPECT_EQ(w.canvas()->size(), QSize(300, 400));
    EXPECT_TRUE(w.action(QStringLiteral("Rückgängig"))->isEnabled());

    // The question: "Abbrechen" keeps the editor open, "Ja" takes the picture over.
    ui_.Queue(Button::kCancel);
    Trigger(w, "Zu Karvista übernehmen");
    EXPECT_TRUE(w.isVisible());
    ui_.Queue(Button::kYes);
    Trigger(w, "Zu Karvista übernehmen");
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(ui_.shown().last().text, "Geändertes Bild in Karvista übernehmen?");
    EXPECT_EQ(ui_.shown().last().caption, "Grafikverarbeitung");
  };
  Click(panel().button(PictureCommand::kEdit));
  ASSERT_TRUE(ran);
  EXPECT_FALSE(ui_.answers_left());

  EXPECT_EQ(car.state(), store::RecordSet::State::kBrowse);
  EXPECT_EQ(car.AsString(QStringLiteral("Bild-Pfad")),
            Fixture(QStringLiteral("photo_1600x1200.jpg")).toLower());
  EXPECT_EQ(car.AsInteger(QStringLiteral("Breite")), 300);
  EXPECT_EQ(car.AsInteger(QStringLiteral("Hoehe")), 400);
  EXPECT_EQ(panel().view()->size_text(), "300 x 400");

  // The generated page shows the changed picture.
  const QString site = dir_.path() + QStringLiteral("site/");
  generator::StoreSiteSource source(dm_->BranchDirectory());
  generator::SiteRunSettings settings;
  settings.site_directory = site;
  settings.preview_mode = false;
  generator::GenerationHost host;
  base::NullProgress progress;
  generator::GenerateSite(source, host, progress, nullptr, settings, "start");
  const QByteArray written = dir_.Read("site/images/geb-1.jpg");
  EXPECT_EQ(written, car.AsBytes(QStringLiteral("Bild")));
  const imaging::PictureInfo info = imaging::ReadPictureInfo(written);
  EXPECT_EQ(info.format, "jpeg");
  EXPECT_EQ(QSize(info.width, info.height), QSize(300, 400));
  const QString page = QString::fromUtf8(dir_.Read(QStringLiteral("site/geb.php")));
  EXPECT_TRUE(
      page.contains(QStringLiteral("src=\"images/geb-1.jpg\" width=\"300\" height=\"400\"")))
      << page.toStdString();
}

TEST_F(ImageEditorTest, NothingComesBackFromAbbruchOrAnEmptyPicture) {
  store::RecordSet& car = CarWithPhoto();
  const QByteArray before = car.AsBytes(QStringLiteral("Bild"));
  commands().editor_runner = [&](ImageEditorWindow& w) {
    w.zoom_slider()->setValue(100);
    Trigger(w, "Farben umkehren");
    // "Schliessen", then taking over: refused with a message, the editor stays open.
    Trigger(w, "Schliessen");
    EXPECT_FALSE(w.action(QStringLiteral("Drehen"))->isEnabled());
    ui_.Queue(Button::kYes);
    Trigger(w, "Zu Karvista übernehmen");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(ui_.shown().last().kind, base::ScriptedInteraction::Kind::kError);
    // The resample dialog is not offered for the empty picture.
    w.dialog_runner = [](QDialog&) { ADD_FAILURE() << "no dialog for an empty picture"; };
    w.action(QStringLiteral("Größe ändern"))->trigger();
    Trigger(w, "Rückgängig");
    EXPECT_EQ(w.canvas()->size(), QSize(800, 600));

    // The resample dialog keeps the aspect: 400 wide makes 300 high.
    w.dialog_runner = [](QDialog& d) {
      auto& r = dynamic_cast<ResampleDialog&>(d);
      EXPECT_EQ(r.width_edit()->text(), "800");
      EXPECT_TRUE(r.aspect_box()->isChecked());
      EXPECT_EQ(r.filter_list()->currentText(), "None");
      r.width_edit()->clear();
      QTest::keyClicks(r.width_edit(), QStringLiteral("400"));
      EXPECT_EQ(r.height_edit()->text(), "300");
      r.accept();
    };
    Trigger(w, "Größe ändern");
    EXPECT_EQ(w.canvas()->size(), QSize(400, 300));
    Trigger(w, "Abbruch");
    EXPECT_FALSE(w.isVisible());
  };
  Click(panel().button(PictureCommand::kEdit));
  EXPECT_FALSE(ui_.answers_left());
  EXPECT_EQ(car.AsBytes(QStringLiteral("Bild")), before);
  EXPECT_EQ(car.AsInteger(QStringLiteral("Breite")), 800);
  EXPECT_EQ(car.state(), store::RecordSet::State::kBrowse);
}

// The editor on its own, with a 60 x 40 picture of two halves: dark left, light right.
class ImageToolsTest : public ::testing::Test {
 protected:
  static imaging::Image Halves() {
    QByteArray pixels(60 * 40 * 3, 0);
    for (int i = 0; i < 60 * 40; ++i) {
      const char v = static_cast<char>(i % 60 < 30 ? 60 : 200);
      pixels[i * 3] = v;
      pixels[i * 3 + 1] = static_cast<char>(i % 60 < 30 ? 90 : 150);
      pixels[i * 3 + 2] = v;
    }
    return imaging::Image::FromPixels(pixels, 60, 40, 3);
  }
  void SetUp() override {
    editing_.SetPicture(source_);
    editing_.set_file_name(QStringLiteral("auto.png"));
  }
  static void Trigger(ImageEditorWindow& w, const QString& name) {
    QAction* a = w.action(name);
    ASSERT_NE(a, nullptr) << name.toStdString();
    ASSERT_TRUE(a->isEnabled()) << name.toStdString();
    a->trigger();
    QApplication::processEvents();
  }

  karvista::testing::TempDir dir_;
  base::ScriptedInteraction ui_;
  pictures::ImageEditing editing_{ui_};
  const imaging::Image source_ = Halves();
};

TEST_F(ImageToolsTest, TheNewCommandsRunThroughTheirDialogsAndAreUndone) {
  ImageEditorWindow w(editing_, nullptr);
  w.show();
  int undo_steps = 0;

  // Colour adjustment: the preview follows the sliders, OK changes the picture.
  w.dialog_runner = [](QDialog& d) {
    auto& c = dynamic_cast<ColourDialog&>(d);
    EXPECT_EQ(c.windowTitle(), "Farbeinstellungen");
    EXPECT_EQ(c.preview_picture().PixelAt(0, 0), QColor(60, 90, 60));
    c.brightness()->setValue(20);
    EXPECT_EQ(c.preview_picture().PixelAt(0, 0), QColor(111, 141, 111));
    EXPECT_FALSE(c.preview()->pixmap().isNull());
    c.accept();
  };
  Trigger(w, QStringLiteral("Farbeinstellungen"));
  ++undo_steps;
  EXPECT_EQ(editing_.picture().PixelAt(0, 0), QColor(111, 141, 111));
  EXPECT_EQ(editing_.picture().PixelAt(59, 0), QColor(251, 201, 251));
  // The view shows the change, though the size stayed.
  EXPECT_EQ(w.canvas()->image().pixelColor(0, 0), QColor(111, 141, 111));

  // The histogram of the changed picture, channel by channel.
  w.dialog_runner = [](QDialog& d) {
    auto& h = dynamic_cast<HistogramDialog&>(d);
    EXPECT_EQ(h.summary()->text(), "Pixel: 2400    Mittelwert: 181,0");  // red: 111 and 251
    h.channel()->setCurrentIndex(1);
    EXPECT_EQ(h.summary()->text(), "Pixel: 2400    Mittelwert: 171,0");
    h.reject();
  };
  Trigger(w, QStringLiteral("Histogram"));

  // Effects: edges leave the flat halves black.
  w.dialog_runner = [](QDialog& d) {
    auto& e = dynamic_cast<EffectsDialog&>(d);
    EXPECT_EQ(e.effect_list()->count(), 4);
    e.effect_list()->setCurrentText(QStringLiteral("Kanten finden"));
    e.strength_box()->setValue(1);
    EXPECT_FALSE(e.preview()->pixmap().isNull());
    e.accept();
  };
  Trigger(w, QStringLiteral("Effekte..."));
  ++undo_steps;
  EXPECT_EQ(editing_.picture().PixelAt(5, 20), QColor(0, 0, 0));
  EXPECT_GT(editing_.picture().PixelAt(29, 20).red(), 0);

  // Merge: a second picture from a file, fully opaque, at the selection.
  dir_.Write(QStringLiteral("stempel.png"),
             imaging::Image::Blank(4, 4, Qt::red).Encode(imaging::ImageFormat::kPng));
  editing_.SelectRectangle(QRect(10, 10, 5, 5));
  ui_.Queue(dir_.File(QStringLiteral("stempel.png")));
  ui_.Queue(std::optional<QString>(QStringLiteral("100")));
  Trigger(w, QStringLiteral("Merge..."));
  ++undo_steps;
  EXPECT_EQ(editing_.picture().PixelAt(10, 10), QColor(255, 0, 0));
  EXPECT_EQ(editing_.picture().PixelAt(14, 10), QColor(0, 0, 0));
  // A wrong opacity is refused in German and changes nothing.
  ui_.Queue(dir_.File(QStringLiteral("stempel.png")));
  ui_.Queue(std::optional<QString>(QStringLiteral("viel")));
  Trigger(w, QStringLiteral("Merge..."));
  EXPECT_EQ(ui_.shown().last().text,
            "Die Deckkraft muss eine Zahl von 0 bis 100 sein. Bitte geben Sie sie noch einmal "
            "ein.");

  // The hidden text is written and read back.
  ui_.Queue(std::optional<QString>(QStringLiteral("Autohaus Sonne")));
  Trigger(w, QStringLiteral("Versteckter Text"));
  ++undo_steps;
  Trigger(w, QStringLiteral("Versteckten Text lesen"));
  EXPECT_EQ(ui_.shown().last().text, "Das Bild enthält den versteckten Text:\r\nAutohaus Sonne");

  EXPECT_FALSE(ui_.answers_left());
  for (int i = 0; i < undo_steps; ++i) Trigger(w, QStringLiteral("Rückgängig"));
  EXPECT_EQ(editing_.picture().Pixels(), source_.Pixels());
  EXPECT_EQ(w.canvas()->image().pixelColor(0, 0), QColor(60, 90, 60));
  EXPECT_FALSE(w.action(QStringLiteral("Rückgängig"))->isEnabled());
  EXPECT_TRUE(editing_.modified());
}

TEST_F(ImageToolsTest, HelpOpensTheEditorsOwnPage) {
  ImageEditorWindow w(editing_, nullptr);
  QStringList opened;
  w.help_opener = [&](const QString& path) { opened << path; };
  Trigger(w, QStringLiteral("Inhalt"));
  Trigger(w, QStringLiteral("Suchen"));
  Trigger(w, QStringLiteral("Hilfe benutzen"));
  ASSERT_EQ(opened.size(), 3);
  EXPECT_EQ(opened[0], ImageEditorWindow::HelpFile());
  EXPECT_TRUE(QFileInfo::exists(opened[0]));
  QFile page(opened[0]);
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  const QString html = QString::fromUtf8(page.readAll());
  for (const QString& anchor : {opened[1].section('#', 1), opened[2].section('#', 1)}) {
    EXPECT_TRUE(html.contains(QStringLiteral("id=\"%1\"").arg(anchor))) << anchor.toStdString();
  }
  for (const char* command : {"Farbeinstellungen", "Histogram", "Effekte", "Merge",
                              "Versteckter Text", "Scanner/Kamera auswählen", "Polygon"}) {
    EXPECT_TRUE(html.contains(QString::fromUtf8(command))) << command;
  }
}

TEST_F(ImageToolsTest, WithoutSaneTheMenuSaysSoAndTheCameraFolderStillWorks) {
  base::IniFile settings(dir_.File(QStringLiteral("Qel.dat")));
  ImageEditorWindow w(editing_, &settings, nullptr, QStringLiteral("libsane-not-here.so.9"));
  QAction* missing = w.action(QStringLiteral("Scanner nicht verfügbar"));
  ASSERT_NE(missing, nullptr);
  EXPECT_FALSE(missing->isEnabled());
  EXPECT_EQ(missing->text(), "Scanner nicht verfügbar: SANE (libsane1) fehlt");

  QDir(dir_.path()).mkpath(QStringLiteral("karte/DCIM/100CAM"));
  dir_.Write(QStringLiteral("karte/DCIM/100CAM/IMG_0001.JPG"),
             imaging::Image::Blank(64, 48, Qt::blue).Encode(imaging::ImageFormat::kJpeg));
  w.dialog_runner = [&](QDialog& d) {
    auto& s = dynamic_cast<SourceDialog&>(d);
    EXPECT_TRUE(s.note()->text().contains(QStringLiteral("SANE nicht installiert")));
    EXPECT_EQ(s.list()->count(), 1);  // the camera only
    s.ask_folder = [&](const QString&) { return dir_.File(QStringLiteral("karte")); };
    QTest::mouseClick(s.folder_button(), Qt::LeftButton);
    EXPECT_TRUE(s.list()->item(0)->text().contains(QStringLiteral("karte")));
    s.accept();
  };
  Trigger(w, QStringLiteral("Scanner/Kamera auswählen"));
  EXPECT_EQ(settings.ReadString(QStringLiteral("Allgemein"), QStringLiteral("GM-Kamera-Dir"), {}),
            dir_.File(QStringLiteral("karte")));

  ui_.Queue(dir_.File(QStringLiteral("karte/DCIM/100CAM/IMG_0001.JPG")));
  Trigger(w, QStringLiteral("Scannen/Bild aus Kamera"));
  EXPECT_EQ(editing_.picture().size(), QSize(64, 48));
  EXPECT_EQ(ui_.shown().last().caption, "Bild aus Kamera");
  Trigger(w, QStringLiteral("Rückgängig"));
  EXPECT_EQ(editing_.picture().size(), QSize(60, 40));
}

TEST_F(ImageToolsTest, AScanFromSanesTestBackendComesIntoTheEditor) {
  if (!imaging::SaneScanner().available()) {
    GTEST_SKIP() << "libsane.so.1 is not installed (Debian package libsane1, see scripts/setup)";
  }
  dir_.Write(QStringLiteral("sane/dll.conf"), "test\n");
  const QByteArray previous = qgetenv("SANE_CONFIG_DIR");
  qputenv("SANE_CONFIG_DIR", dir_.File(QStringLiteral("sane")).toLocal8Bit());
  base::IniFile settings(dir_.File(QStringLiteral("Qel.dat")));
  ImageEditorWindow w(editing_, &settings, nullptr);
  EXPECT_EQ(w.action(QStringLiteral("Scanner nicht verfügbar")), nullptr);
  bool listed = false;
  w.dialog_runner = [&](QDialog& d) {
    auto& s = dynamic_cast<SourceDialog&>(d);
    for (int i = 0; i < s.list()->count(); ++i) {
      if (s.list()->item(i)->data(Qt::UserRole).toString() == QLatin1String("test:0")) {
        s.list()->setCurrentRow(i);
        listed = true;
      }
    }
    listed ? s.accept() : s.reject();
  };
  Trigger(w, QStringLiteral("Scanner/Kamera auswählen"));
  if (!listed) {
    qputenv("SANE_CONFIG_DIR", previous);
    GTEST_SKIP() << "SANE's test backend is not installed (Debian package sane-utils)";
  }
  Trigger(w, QStringLiteral("Scannen/Bild aus Kamera"));
  qputenv("SANE_CONFIG_DIR", previous);
  // 80 x 100 mm at 150 dpi, in colour, solid black.
  EXPECT_EQ(editing_.picture().size(), QSize(472, 590));
  EXPECT_EQ(editing_.picture().bands(), 3);
  EXPECT_EQ(editing_.picture().PixelAt(100, 100), QColor(0, 0, 0));
  EXPECT_TRUE(w.action(QStringLiteral("Rückgängig"))->isEnabled());
}

}  // namespace
}  // namespace karvista::gui
