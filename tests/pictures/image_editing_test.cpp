#include "pictures/image_editing.h"

#include <gtest/gtest.h>

#include "base/interaction.h"
#include "picture_fixture.h"

namespace karvista::pictures {
namespace {

using base::Button;
using imaging::Image;
using imaging::ImageFormat;
using Kind = base::ScriptedInteraction::Kind;

// red = x * 255 / (w - 1), green = y * 255 / (h - 1), blue = 40: every pixel tells where
// it came from.
Image Gradient(int width, int height) {
  QByteArray pixels(width * height * 3, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      char* p = pixels.data() + (y * width + x) * 3;
      p[0] = static_cast<char>(x * 255 / (width - 1));
      p[1] = static_cast<char>(y * 255 / (height - 1));
      p[2] = 40;
    }
  }
  return Image::FromPixels(pixels, width, height, 3);
}

class ImageEditingTest : public ::testing::Test {
 protected:
  base::ScriptedInteraction ui_;
  ImageEditing editing_{ui_};
  const Image source_ = Gradient(40, 30);
};

TEST_F(ImageEditingTest, EachChangeIsUndoneInTurnBackToThePictureHandedIn) {
  editing_.SetPicture(source_);
  EXPECT_FALSE(editing_.can_undo());
  EXPECT_FALSE(editing_.modified());

  // Clockwise: the bottom left corner comes to the top left.
  ASSERT_TRUE(editing_.RotateRight());
  EXPECT_EQ(editing_.picture().size(), QSize(30, 40));
  EXPECT_EQ(editing_.picture().PixelAt(0, 0), source_.PixelAt(0, 29));
  EXPECT_TRUE(editing_.modified());
  ASSERT_TRUE(editing_.MirrorHorizontal());
  EXPECT_EQ(editing_.picture().PixelAt(0, 0), source_.PixelAt(0, 0));
  editing_.SelectRectangle(QRect(2, 3, 10, 5));
  ASSERT_TRUE(editing_.Crop());
  EXPECT_EQ(editing_.picture().size(), QSize(10, 5));
  ASSERT_TRUE(editing_.Negative());

  editing_.Undo();
  EXPECT_EQ(editing_.picture().size(), QSize(10, 5));
  EXPECT_EQ(editing_.picture().PixelAt(0, 0).green(),
            255 - editing_.picture().Negative().PixelAt(0, 0).green());
  editing_.Undo();
  editing_.Undo();
  EXPECT_EQ(editing_.picture().size(), QSize(30, 40));
  EXPECT_EQ(editing_.picture().PixelAt(0, 0), source_.PixelAt(0, 29));
  editing_.Undo();
  EXPECT_EQ(editing_.picture().Pixels(), source_.Pixels());
  EXPECT_FALSE(editing_.can_undo());
  EXPECT_TRUE(editing_.modified());
  EXPECT_TRUE(ui_.shown().isEmpty());
}

TEST_F(ImageEditingTest, TheSelectionIsCutCopiedAndPastedInto) {
  editing_.SetPicture(source_);
  editing_.SelectRectangle(QRect(30, 20, 50, 50));  // clipped to the picture
  EXPECT_EQ(editing_.selection(), QRect(30, 20, 10, 10));
  const Image copy = editing_.Copy();
  EXPECT_EQ(copy.size(), QSize(10, 10));
  EXPECT_EQ(copy.PixelAt(0, 0), source_.PixelAt(30, 20));
  EXPECT_FALSE(editing_.modified());

  editing_.set_background(QColor(0, 0, 255));
  const Image cut = editing_.Cut();
  EXPECT_EQ(cut.Pixels(), copy.Pixels());
  EXPECT_EQ(editing_.picture().PixelAt(35, 25), QColor(0, 0, 255));
  EXPECT_EQ(editing_.picture().PixelAt(29, 19), source_.PixelAt(29, 19));

  // Into a rectangle: the red piece is scaled to fill it, the rest stays.
  editing_.SelectRectangle(QRect(0, 0, 8, 6));
  ASSERT_TRUE(editing_.PasteToRect(Image::Blank(2, 2, QColor(255, 0, 0))));
  EXPECT_EQ(editing_.picture().PixelAt(7, 5), QColor(255, 0, 0));
  EXPECT_EQ(editing_.picture().PixelAt(8, 6), source_.PixelAt(8, 6));
  EXPECT_EQ(editing_.picture().size(), source_.size());

  // Paste replaces the picture; crop and paste to rect want a selection.
  ASSERT_TRUE(editing_.Paste(Image::Blank(5, 4, Qt::green)));
  EXPECT_EQ(editing_.picture().size(), QSize(5, 4));
  EXPECT_FALSE(editing_.Crop());
  EXPECT_FALSE(editing_.PasteToRect(Image::Blank(2, 2, Qt::red)));
  EXPECT_EQ(ui_.shown().size(), 2);
  EXPECT_EQ(editing_.picture().size(), QSize(5, 4));
}

TEST_F(ImageEditingTest, ColoursAndBlackAndWhiteGiveTheirPixels) {
  editing_.SetPicture(source_);
  EXPECT_EQ(editing_.CountColoursText(),
            QStringLiteral("Das Bild hat %1 verwendete Farben.").arg(source_.CountColours()));
  EXPECT_FALSE(editing_.ReduceColours(QStringLiteral("viele")));  // counts as 0: nothing
  EXPECT_FALSE(editing_.modified());
  ASSERT_TRUE(editing_.ReduceColours(QStringLiteral("4")));
  EXPECT_LE(editing_.picture().CountColours(), 4);
  editing_.Undo();

  ASSERT_TRUE(editing_.BlackWhite(BlackWhiteMethod::kThreshold, QStringLiteral("128"), false));
  const Image bw = editing_.picture();
  EXPECT_EQ(bw.bands(), 1);
  EXPECT_LE(bw.CountColours(), 2);
  EXPECT_EQ(bw.PixelAt(0, 0), QColor(0, 0, 0));
  EXPECT_EQ(bw.PixelAt(39, 29), QColor(255, 255, 255));
  editing_.Undo();
  // A non-number is threshold 0: everything white.
  ASSERT_TRUE(editing_.BlackWhite(BlackWhiteMethod::kThreshold, QStringLiteral("x"), false));
  EXPECT_EQ(editing_.picture().CountColours(), 1);
  editing_.Undo();
  ASSERT_TRUE(editing_.BlackWhite(BlackWhiteMethod::kOrdered, QString(), false));
  EXPECT_EQ(editing_.picture().CountColours(), 2);
  editing_.Undo();
  ASSERT_TRUE(editing_.Greyscale());
  EXPECT_EQ(editing_.picture().bands(), 1);
  ASSERT_TRUE(editing_.TrueColour());
  EXPECT_EQ(editing_.picture().bands(), 3);
}

TEST_F(ImageEditingTest, ResamplingNeedsTwoSizesOfAtLeastOnePixel) {
  EXPECT_EQ(AspectFollow(800, 1600, 1200), 600);
  EXPECT_EQ(AspectFollow(601, 1200, 1600), 801);
  EXPECT_EQ(AspectFollow(800, 0, 1200), 0);  // an empty picture divides by nothing

  // Without a picture the dialog's command is refused, not run on a size of 0.
  EXPECT_FALSE(editing_.Resample(100, 100, imaging::ResampleFilter::kNone));
  ASSERT_EQ(ui_.shown().size(), 1);
  EXPECT_EQ(ui_.shown().first().text, "Für diese Funktion muß ein Bild gewählt sein");

  editing_.SetPicture(source_);
  EXPECT_FALSE(editing_.Resample(0, 30, imaging::ResampleFilter::kLanczos3));
  EXPECT_FALSE(editing_.modified());
  ASSERT_TRUE(editing_.Resample(80, 60, imaging::ResampleFilter::kNone));
  EXPECT_EQ(editing_.picture().size(), QSize(80, 60));
  // "None" repeats pixels: the top left 2 x 2 block is the source's first pixel.
  EXPECT_EQ(editing_.picture().PixelAt(1, 1), source_.PixelAt(0, 0));
  ASSERT_TRUE(editing_.ResizeCanvas(100, 70));
  EXPECT_EQ(editing_.picture().size(), QSize(100, 70));
  EXPECT_EQ(editing_.picture().PixelAt(99, 69), QColor(255, 255, 255));
}

TEST_F(ImageEditingTest, TheZoomListAndSlider) {
  EXPECT_EQ(ZoomEntries().first(), "Fit");
  EXPECT_EQ(ZoomEntries().last(), "1600");
  EXPECT_EQ(ZoomFromText(QStringLiteral("300")), 300);
  EXPECT_EQ(ZoomFromText(QStringLiteral("groß")), 100);
  EXPECT_EQ(ZoomFromText(QStringLiteral("0")), 1);  // the slider's least zoom
  EXPECT_EQ(ZoomFromText(QStringLiteral("5000")), 2000);
  EXPECT_EQ(FitZoom(QSize(6000, 4000), QSize(600, 500)), 10);
  EXPECT_EQ(FitZoom(QSize(100000, 10), QSize(600, 500)), 1);
}

// The caller's contract: what the closing question does with "modified" and the result.
TEST_F(ImageEditingTest, ClosingHandsBackTheResultOnlyWhenTaken) {
  struct Case {
    const char* name;
    bool preset;       // "modified" as the caller set it
    bool change;       // rotate once
    bool close_first;  // "Schließen" before closing
    QString file;
    QList<base::ScriptedInteraction::Answer> answers;
    bool closes;
    bool modified_after;
    QString file_after;
    QString format;  // of the result, empty for none
  };
  const QList<Case> cases = {
      {"unchanged: no question, nothing",
       false,
       false,
       false,
       "a.jpg",
       {},
       true,
       false,
       "a.jpg",
       ""},
      {"Ja with .png", false, true, false, "a.png", {Button::kYes}, true, true, "a.png", "png"},
      {"Ja with .jpeg asks the format",
       false,
       true,
       false,
       "b.jpeg",
       {Button::kYes, 1},
       true,
       true,
       "b.gif",
       "gif"},
      {"Ja with .JPG asks the format",
       false,
       true,
       false,
       "c.JPG",
       {Button::kYes, 0},
       true,
       true,
       "c.jpg",
       "jpeg"},
      {"format Abbrechen stays open",
       false,
       true,
       false,
       "b.jpeg",
       {Button::kYes, -1},
       false,
       true,
       "b.jpeg",
       ""},
      {"Nein: nothing", false, true, false, "a.jpg", {Button::kNo}, true, false, "a.jpg", ""},
      {"Abbrechen stays open",
       false,
       true,
       false,
       "a.jpg",
       {Button::kCancel},
       false,
       true,
       "a.jpg",
       ""},
      {"pasted: preset modified",
       true,
       false,
       false,
       "import.xxx",
       {Button::kYes, 2},
       true,
       true,
       "import.png",
       "png"},
      {"closed picture is refused",
       false,
       true,
       true,
       "a.jpg",
       {Button::kYes},
       false,
       true,
       "a.jpg",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    base::ScriptedInteraction ui;
    ImageEditing e(ui);
    e.SetInput(source_.Encode(ImageFormat::kPng));
    e.set_file_name(c.file);
    e.set_modified(c.preset);
    if (c.change) {
      ASSERT_TRUE(e.RotateLeft());
    }
    if (c.close_first) {
      ASSERT_TRUE(e.ClosePicture());
    }
    for (const auto& a : c.answers) ui.Queue(a);
    EXPECT_EQ(e.RequestClose() == ImageEditing::Close::kClose, c.closes);
    EXPECT_FALSE(ui.answers_left());
    EXPECT_EQ(e.modified(), c.modified_after);
    EXPECT_EQ(e.file_name(), c.file_after);
    if (c.format.isEmpty()) {
      EXPECT_TRUE(e.result().isEmpty());
    } else {
      const imaging::PictureInfo info = imaging::ReadPictureInfo(e.result());
      EXPECT_EQ(info.format, c.format);
      EXPECT_EQ(QSize(info.width, info.height), c.change ? QSize(30, 40) : QSize(40, 30));
    }
    if (c.close_first) {
      EXPECT_EQ(ui.shown().last().kind, Kind::kError);
      EXPECT_TRUE(ui.shown().last().text.contains("leeres Bild"));
    }
  }

  // "Abbruch" after a change: no question, nothing handed back.
  base::ScriptedInteraction ui;
  ImageEditing e(ui);
  e.SetPicture(source_);
  ASSERT_TRUE(e.Negative());
  e.Abort();
  EXPECT_FALSE(e.modified());
  EXPECT_EQ(e.RequestClose(), ImageEditing::Close::kClose);
  EXPECT_TRUE(ui.shown().isEmpty());
}

TEST_F(ImageEditingTest, SavingAndOpeningFollowTheExtension) {
  karvista::testing::TempDir dir;
  editing_.SetPicture(source_);
  ASSERT_TRUE(editing_.Save(dir.File(QStringLiteral("bild.tif"))));
  EXPECT_EQ(imaging::ReadPictureInfo(dir.Read(QStringLiteral("bild.tif"))).format, "tiff");
  EXPECT_EQ(editing_.file_name(), dir.File(QStringLiteral("bild.tif")));
  EXPECT_FALSE(editing_.Save(dir.File(QStringLiteral("bild.xyz"))));
  EXPECT_EQ(ui_.shown().last().kind, Kind::kError);

  ImageEditing other(ui_);
  ASSERT_TRUE(other.Open(dir.File(QStringLiteral("bild.tif"))));
  EXPECT_EQ(other.picture().Pixels(), source_.Pixels());
  EXPECT_TRUE(other.modified());
  EXPECT_FALSE(other.Open(dir.File(QStringLiteral("fehlt.png"))));
  EXPECT_EQ(other.picture().Pixels(), source_.Pixels());
}

// The editor inside "Bearbeiten": its result goes into the slot with the file name it
// handed back.
class EditorSlotTest : public testing::PictureTest {};

TEST_F(EditorSlotTest, BearbeiteBildStoresTheEditorsResult) {
  const Image source = Gradient(40, 30);
  auto& f = *this;
  PictureServices s;
  s.interaction = &f.ui_;
  QString seen_name;
  s.image_editor = [&](const Image& image, const QString& name,
                       bool modified) -> std::optional<PictureServices::Edited> {
    ImageEditing e(f.ui_);
    e.SetPicture(image);
    e.set_file_name(name);
    e.set_modified(modified);
    seen_name = name;
    e.RotateRight();
    if (e.RequestClose() != ImageEditing::Close::kClose || !e.modified()) return std::nullopt;
    return PictureServices::Edited{e.result(), e.file_name()};
  };
  PictureOperations ops(std::move(s));
  store::RecordSet& car = f.Car(source.Encode(ImageFormat::kPng), QStringLiteral("wagen.bmp"));
  f.ui_.Queue(Button::kYes);
  f.ui_.Queue(0);  // the format choice: JPG
  ASSERT_TRUE(ops.BearbeiteBild(car, 800, 0));
  EXPECT_EQ(seen_name, "wagen.bmp");
  EXPECT_EQ(car.AsString(QStringLiteral("Bild-Pfad")), "wagen.jpg");
  const imaging::PictureInfo info = imaging::ReadPictureInfo(car.AsBytes(QStringLiteral("Bild")));
  EXPECT_EQ(info.format, "jpeg");
  EXPECT_EQ(QSize(info.width, info.height), QSize(30, 40));
  EXPECT_EQ(car.AsInteger(QStringLiteral("Breite")), 30);

  // "Nein" leaves the slot as it was.
  const QByteArray before = car.AsBytes(QStringLiteral("Bild"));
  f.ui_.Queue(Button::kNo);
  EXPECT_FALSE(ops.BearbeiteBild(car, 800, 0));
  EXPECT_EQ(car.AsBytes(QStringLiteral("Bild")), before);
  EXPECT_FALSE(f.ui_.answers_left());
}

}  // namespace
}  // namespace karvista::pictures
