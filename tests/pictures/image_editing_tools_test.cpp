// The editor's colour adjustment, histogram, effects, merge, hidden text, polygon masks,
// scanning and camera folder, checked on the pixels they produce.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <cstdlib>
#include <functional>

#include "base/error.h"
#include "base/interaction.h"
#include "imaging/image_effects.h"
#include "imaging/kept_picture.h"
#include "imaging/sane_scanner.h"
#include "pictures/image_editing.h"
#include "support/temp_dir.h"

namespace karvista::pictures {
namespace {

using imaging::ColourAdjustment;
using imaging::Effect;
using imaging::Image;
using imaging::ImageFormat;

Image Filled(int width, int height, const std::function<QColor(int, int)>& colour,
             bool alpha = false) {
  const int bands = alpha ? 4 : 3;
  QByteArray pixels(width * height * bands, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      char* p = pixels.data() + (y * width + x) * bands;
      const QColor c = colour(x, y);
      p[0] = static_cast<char>(c.red());
      p[1] = static_cast<char>(c.green());
      p[2] = static_cast<char>(c.blue());
      if (alpha) p[3] = static_cast<char>(c.alpha());
    }
  }
  return Image::FromPixels(pixels, width, height, bands);
}

Image Gradient(int width, int height) {
  return Filled(width, height, [&](int x, int y) {
    return QColor(x * 255 / (width - 1), y * 255 / (height - 1), 40);
  });
}

// Left half 64, right half 192: one vertical edge between x = 9 and x = 10.
Image Step() {
  return Filled(20, 10,
                [](int x, int) { return x < 10 ? QColor(64, 64, 64) : QColor(192, 192, 192); });
}

struct AdjustCase {
  const char* name;
  ColourAdjustment adjustment;
  QColor expected;  // for the pixel (100, 150, 200)
};

TEST(ColourAdjustmentTest, EachValueMovesThePixelAsDefined) {
  const Image pixel = Filled(1, 1, [](int, int) { return QColor(100, 150, 200); });
  const AdjustCase cases[] = {
      {"brightness +20 adds 51", {20, 0, 0, 1.0}, QColor(151, 201, 251)},
      {"brightness -100 is black", {-100, 0, 0, 1.0}, QColor(0, 0, 0)},
      {"contrast +100 doubles the distance from 128, clipped",
       {0, 100, 0, 1.0},
       QColor(72, 172, 255)},
      {"contrast -100 is mid grey", {0, -100, 0, 1.0}, QColor(128, 128, 128)},
      {"saturation -100 is the pixel's grey", {0, 0, -100, 1.0}, QColor(141, 141, 141)},
      {"saturation +50 moves away from grey", {0, 0, 50, 1.0}, QColor(80, 155, 230)},
      {"gamma 2 brightens the middle", {0, 0, 0, 2.0}, QColor(160, 196, 226)},
  };
  for (const AdjustCase& c : cases) {
    EXPECT_EQ(imaging::AdjustColours(pixel, c.adjustment).PixelAt(0, 0), c.expected) << c.name;
  }
  EXPECT_THROW(imaging::AdjustColours(pixel, {0, 0, 0, 0.0}), Error);
}

TEST(ColourAdjustmentTest, AlphaAndGreyPicturesKeepTheirBands) {
  const Image translucent = Filled(
      2, 1, [](int, int) { return QColor(100, 100, 100, 77); }, true);
  const Image brighter = imaging::AdjustColours(translucent, {20, 0, 0, 1.0});
  EXPECT_EQ(brighter.bands(), 4);
  EXPECT_EQ(brighter.PixelAt(1, 0), QColor(151, 151, 151, 77));
  const Image grey = Gradient(8, 8).Greyscale();
  EXPECT_EQ(imaging::AdjustColours(grey, {0, 0, 100, 1.0}).bands(), 1);
}

TEST(HistogramTest, CountsEveryChannelOfAKnownPicture) {
  // Three red and five blue pixels.
  const Image picture = Filled(
      4, 2, [](int x, int y) { return y * 4 + x < 3 ? QColor(255, 0, 0) : QColor(0, 0, 255); });
  const imaging::Histogram h = imaging::ComputeHistogram(picture);
  EXPECT_EQ(h.red[255], 3);
  EXPECT_EQ(h.red[0], 5);
  EXPECT_EQ(h.green[0], 8);
  EXPECT_EQ(h.blue[255], 5);
  EXPECT_EQ(h.blue[0], 3);
  EXPECT_EQ(h.luminance[76], 3);  // 0.299 * 255
  EXPECT_EQ(h.luminance[29], 5);  // 0.114 * 255
  qint64 total = 0;
  for (qint64 n : h.luminance) total += n;
  EXPECT_EQ(total, 8);

  const imaging::Histogram grey = imaging::ComputeHistogram(Step().Greyscale());
  EXPECT_EQ(grey.red[64], 100);
  EXPECT_EQ(grey.luminance[192], 100);
}

TEST(EffectTest, EachEffectChangesTheEdgeAndLeavesFlatAreas) {
  const Image step = Step();
  auto value = [](const Image& i, int x) { return i.PixelAt(x, 5).red(); };

  const Image blurred = imaging::ApplyEffect(step, Effect::kBlur, 1);
  EXPECT_EQ(value(blurred, 0), 64);
  EXPECT_EQ(value(blurred, 19), 192);
  EXPECT_GT(value(blurred, 9), 64);
  EXPECT_LT(value(blurred, 10), 192);
  EXPECT_LT(value(blurred, 9), value(blurred, 10));

  const Image sharp = imaging::ApplyEffect(step, Effect::kSharpen, 4);
  EXPECT_EQ(value(sharp, 0), 64);
  EXPECT_LT(value(sharp, 9), 64);
  EXPECT_GT(value(sharp, 10), 192);

  const Image relief = imaging::ApplyEffect(step, Effect::kEmboss, 4);
  EXPECT_EQ(value(relief, 0), 128);
  EXPECT_EQ(value(relief, 19), 128);
  EXPECT_NE(value(relief, 9), 128);

  const Image edges = imaging::ApplyEffect(step, Effect::kEdges, 1);
  EXPECT_EQ(value(edges, 3), 0);
  EXPECT_EQ(value(edges, 16), 0);
  EXPECT_EQ(value(edges, 9), 128);  // (192 - 64) * 4 / 4
  EXPECT_EQ(value(edges, 10), 128);
  EXPECT_EQ(edges.bands(), 3);
  EXPECT_EQ(imaging::EffectNames().size(), 4);
}

TEST(MergeTest, TheSecondPictureIsLaidOverWithItsOpacity) {
  const Image white = Image::Blank(10, 10, Qt::white);
  const Image black = Image::Blank(4, 4, Qt::black);
  const Image merged = imaging::Merge(white, black, QPoint(2, 3), 25);
  EXPECT_EQ(merged.PixelAt(2, 3), QColor(191, 191, 191));  // 255 * 0.75
  EXPECT_EQ(merged.PixelAt(5, 6), QColor(191, 191, 191));
  EXPECT_EQ(merged.PixelAt(6, 6), QColor(Qt::white));
  EXPECT_EQ(merged.PixelAt(1, 3), QColor(Qt::white));
  // Cut where it leaves the picture; fully opaque replaces.
  const Image corner = imaging::Merge(white, black, QPoint(8, 8), 100);
  EXPECT_EQ(corner.size(), white.size());
  EXPECT_EQ(corner.PixelAt(9, 9), QColor(Qt::black));
  EXPECT_EQ(corner.PixelAt(7, 9), QColor(Qt::white));
  // The overlay's own transparency counts too.
  const Image half_clear = Filled(
      4, 1, [](int x, int) { return QColor(0, 0, 0, x < 2 ? 0 : 255); }, true);
  const Image shaped = imaging::Merge(white, half_clear, QPoint(0, 0), 100);
  EXPECT_EQ(shaped.PixelAt(1, 0), QColor(Qt::white));
  EXPECT_EQ(shaped.PixelAt(2, 0), QColor(Qt::black));
  EXPECT_THROW(imaging::Merge(white, black, QPoint(10, 0), 50), Error);
}

TEST(HiddenTextTest, TheStampIsInvisibleAndReadBack) {
  const Image source = Gradient(40, 30);
  const QString text = QStringLiteral("Gebrauchtwagen Nr. 4711 – geprüft ✓");
  const Image stamped = imaging::StampHiddenText(source, text);
  EXPECT_EQ(imaging::ReadHiddenText(stamped), text);
  EXPECT_EQ(imaging::ReadHiddenText(source), std::nullopt);
  const QByteArray before = source.Pixels();
  const QByteArray after = stamped.Pixels();
  ASSERT_EQ(before.size(), after.size());
  int changed = 0;
  for (qsizetype i = 0; i < before.size(); ++i) {
    const int d =
        std::abs(static_cast<unsigned char>(before[i]) - static_cast<unsigned char>(after[i]));
    EXPECT_LE(d, 1);
    changed += d;
  }
  EXPECT_GT(changed, 0);
  // PNG keeps it; JPEG's compression does not.
  EXPECT_EQ(imaging::ReadHiddenText(Image::Decode(stamped.Encode(ImageFormat::kPng))), text);
  EXPECT_EQ(imaging::ReadHiddenText(Image::Decode(stamped.Encode(ImageFormat::kJpeg))),
            std::nullopt);
  // An alpha band carries nothing and stays as it was.
  const Image translucent = Filled(
      20, 20, [](int x, int y) { return QColor(x * 10, y * 10, 5, 99); }, true);
  const Image stamped_alpha = imaging::StampHiddenText(translucent, QStringLiteral("A"));
  EXPECT_EQ(imaging::ReadHiddenText(stamped_alpha), QStringLiteral("A"));
  EXPECT_EQ(stamped_alpha.PixelAt(19, 19).alpha(), 99);
  // 40 * 30 * 3 samples carry 450 bytes less the eight of the header.
  EXPECT_EQ(imaging::HiddenTextCapacity(source), 442);
  EXPECT_THROW(imaging::StampHiddenText(source, QString(443, QLatin1Char('x'))), Error);
}

TEST(KeptPictureTest, ASpilledUndoStepComesBackPixelForPixel) {
  const Image pictures[] = {
      Gradient(31, 17), Gradient(31, 17).Greyscale(),
      Filled(
          9, 5, [](int x, int y) { return QColor(x * 20, y * 40, 7, x * 25); }, true)};
  for (const Image& picture : pictures) {
    imaging::KeptPicture kept(picture);
    EXPECT_EQ(kept.bytes(), picture.width() * picture.height() * picture.bands());
    karvista::testing::TempDir dir;
    ASSERT_TRUE(kept.Spill(dir.path()));
    EXPECT_TRUE(kept.spilled());
    const Image back = kept.Get();
    EXPECT_EQ(back.bands(), picture.bands());
    EXPECT_EQ(back.size(), picture.size());
    EXPECT_EQ(back.Pixels(), picture.Pixels());
  }
}

TEST(KeptPictureTest, WithoutAWritableTemporaryFolderTheStepStaysInMemory) {
  const QString nowhere = QStringLiteral("/nonexistent/karvista-no-tmp");
  imaging::KeptPicture kept(Gradient(8, 8));
  EXPECT_FALSE(kept.Spill(nowhere));
  EXPECT_FALSE(kept.spilled());
  EXPECT_EQ(kept.Get().Pixels(), Gradient(8, 8).Pixels());

  // The editor goes on with its steps in memory.
  base::ScriptedInteraction ui;
  ImageEditing editing(ui);
  editing.set_undo_folder(nowhere);
  editing.SetPicture(Gradient(8, 8));
  editing.Negative();
  editing.MirrorHorizontal();
  editing.Greyscale();
  editing.Undo();
  editing.Undo();
  editing.Undo();
  EXPECT_EQ(editing.picture().Pixels(), Gradient(8, 8).Pixels());
  EXPECT_TRUE(ui.shown().isEmpty());
}

class EditingToolsTest : public ::testing::Test {
 protected:
  base::ScriptedInteraction ui_;
  ImageEditing editing_{ui_};
  // No straight ramps: sharpening a linear gradient would change nothing.
  const Image source_ = Filled(20, 20, [](int x, int y) {
    return QColor((x * 37 + y * 11) % 256, (x * x + y * 53) % 256, (x * y * 7) % 256);
  });
  karvista::testing::TempDir dir_;
};

TEST_F(EditingToolsTest, EveryNewCommandIsUndone) {
  dir_.Write(QStringLiteral("logo.png"), Image::Blank(5, 5, Qt::red).Encode(ImageFormat::kPng));
  const std::pair<const char*, std::function<bool()>> commands[] = {
      {"colours",
       [&] {
         return editing_.AdjustColours({10, 20, 30, 1.5});
       }},
      {"blur", [&] { return editing_.ApplyEffect(Effect::kBlur, 2); }},
      {"sharpen", [&] { return editing_.ApplyEffect(Effect::kSharpen, 2); }},
      {"emboss", [&] { return editing_.ApplyEffect(Effect::kEmboss, 2); }},
      {"edges", [&] { return editing_.ApplyEffect(Effect::kEdges, 2); }},
      {"merge", [&] { return editing_.Merge(dir_.File(QStringLiteral("logo.png")), 50); }},
      {"hidden text", [&] { return editing_.StampHiddenText(QStringLiteral("Karvista")); }},
      {"scan", [&] { return editing_.Acquire(Image::Blank(3, 3, Qt::green)); }},
  };
  for (const auto& [name, run] : commands) {
    editing_.SetPicture(source_);
    editing_.set_modified(false);
    ASSERT_TRUE(run()) << name << ": " << ui_.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_NE(editing_.picture().Pixels(), source_.Pixels()) << name;
    EXPECT_TRUE(editing_.modified()) << name;
    editing_.Undo();
    EXPECT_EQ(editing_.picture().Pixels(), source_.Pixels()) << name;
    EXPECT_FALSE(editing_.can_undo()) << name;
  }
  // Neutral colour values are no change.
  EXPECT_FALSE(editing_.AdjustColours({}));
  EXPECT_FALSE(editing_.can_undo());
}

TEST_F(EditingToolsTest, MergeGoesToTheSelectionAndFailuresSayWhy) {
  dir_.Write(QStringLiteral("black.png"), Image::Blank(2, 2, Qt::black).Encode(ImageFormat::kPng));
  dir_.Write(QStringLiteral("broken.png"), QByteArray("\x89PNG nonsense"));
  editing_.SetPicture(Image::Blank(10, 10, Qt::white));
  editing_.SelectRectangle(QRect(6, 7, 3, 3));
  ASSERT_TRUE(editing_.Merge(dir_.File(QStringLiteral("black.png")), 100));
  EXPECT_EQ(editing_.picture().PixelAt(6, 7), QColor(Qt::black));
  EXPECT_EQ(editing_.picture().PixelAt(0, 0), QColor(Qt::white));
  ASSERT_TRUE(editing_.Merge(dir_.File(QStringLiteral("black.png")), 100));  // no selection now
  EXPECT_EQ(editing_.picture().PixelAt(0, 0), QColor(Qt::black));

  const QByteArray before = editing_.picture().Pixels();
  ui_.Clear();
  EXPECT_FALSE(editing_.Merge(dir_.File(QStringLiteral("broken.png")), 50));
  EXPECT_FALSE(editing_.Merge(dir_.File(QStringLiteral("missing.png")), 50));
  EXPECT_FALSE(editing_.StampHiddenText(QString()));
  ASSERT_EQ(ui_.shown().size(), 3);
  EXPECT_TRUE(ui_.shown()[1].text.contains(QStringLiteral("missing.png")));
  EXPECT_TRUE(ui_.shown()[2].text.contains(QStringLiteral("Bitte geben Sie den Text ein")));
  EXPECT_EQ(editing_.picture().Pixels(), before);

  editing_.SetPicture(Image());
  ui_.Clear();
  EXPECT_FALSE(editing_.ApplyEffect(Effect::kBlur, 1));
  EXPECT_FALSE(editing_.AdjustColours({10, 0, 0, 1.0}));
  EXPECT_EQ(editing_.ComputeHistogram(), std::nullopt);
  EXPECT_EQ(ui_.shown().size(), 3);
  for (const auto& s : ui_.shown())
    EXPECT_EQ(s.text, "Für diese Funktion muß ein Bild gewählt sein");
}

TEST_F(EditingToolsTest, TheHiddenTextIsReportedBack) {
  editing_.SetPicture(source_);
  EXPECT_EQ(editing_.HiddenTextReport(), "Das Bild enthält keinen versteckten Text.");
  ASSERT_TRUE(editing_.StampHiddenText(QStringLiteral("Autohaus Sonne, 2026")));
  EXPECT_TRUE(ui_.texts().last().contains(QStringLiteral("PNG")));
  EXPECT_EQ(editing_.HiddenTextReport(),
            "Das Bild enthält den versteckten Text:\r\nAutohaus Sonne, 2026");
}

// The triangle (5,5) (15,5) (5,15): its pixels are those with x + y < 19 from (5,5) on.
TEST_F(EditingToolsTest, ThePolygonSelectionActsOnItsPixelsOnly) {
  const QPolygon triangle({QPoint(5, 5), QPoint(15, 5), QPoint(5, 15)});
  const QColor blue(0, 0, 255);
  editing_.set_background(blue);
  editing_.SetPicture(source_);

  editing_.SelectPolygon(triangle);
  const Image copy = editing_.Copy();
  ASSERT_EQ(copy.bands(), 4);
  EXPECT_EQ(copy.PixelAt(0, 0), source_.PixelAt(5, 5));
  EXPECT_EQ(copy.PixelAt(8, 0).alpha(), 255);
  EXPECT_EQ(copy.PixelAt(9, 0).alpha(), 0);
  EXPECT_EQ(copy.PixelAt(10, 10).alpha(), 0);

  ASSERT_TRUE(editing_.Crop());
  EXPECT_EQ(editing_.picture().size(), QSize(11, 11));
  EXPECT_EQ(editing_.picture().PixelAt(0, 0), source_.PixelAt(5, 5));
  EXPECT_EQ(editing_.picture().PixelAt(8, 0), source_.PixelAt(13, 5));
  EXPECT_EQ(editing_.picture().PixelAt(9, 0), blue);
  EXPECT_EQ(editing_.picture().PixelAt(10, 10), blue);
  editing_.Undo();

  editing_.SelectPolygon(triangle);
  EXPECT_FALSE(editing_.Cut().IsNull());
  EXPECT_EQ(editing_.picture().PixelAt(5, 5), blue);
  EXPECT_EQ(editing_.picture().PixelAt(13, 5), blue);
  EXPECT_EQ(editing_.picture().PixelAt(14, 5), source_.PixelAt(14, 5));
  EXPECT_EQ(editing_.picture().PixelAt(15, 15), source_.PixelAt(15, 15));
  EXPECT_EQ(editing_.picture().PixelAt(4, 5), source_.PixelAt(4, 5));
  editing_.Undo();

  editing_.SelectPolygon(triangle);
  ASSERT_TRUE(editing_.PasteToRect(Image::Blank(3, 3, Qt::black)));
  EXPECT_EQ(editing_.picture().PixelAt(6, 6), QColor(Qt::black));
  EXPECT_EQ(editing_.picture().PixelAt(14, 14), source_.PixelAt(14, 14));
  EXPECT_EQ(editing_.picture().PixelAt(15, 5), source_.PixelAt(15, 5));
  editing_.Undo();
  EXPECT_EQ(editing_.picture().Pixels(), source_.Pixels());
}

TEST_F(EditingToolsTest, TheCameraImportStartsInTheNewestPictureFolder) {
  QDir(dir_.path()).mkpath(QStringLiteral("DCIM/100CAM"));
  QDir(dir_.path()).mkpath(QStringLiteral("DCIM/101CAM"));
  QDir(dir_.path()).mkpath(QStringLiteral("leer"));
  const QByteArray jpeg = Image::Blank(4, 4, Qt::red).Encode(ImageFormat::kJpeg);
  dir_.Write(QStringLiteral("DCIM/100CAM/IMG_0001.JPG"), jpeg);
  dir_.Write(QStringLiteral("DCIM/101CAM/IMG_0002.JPG"), jpeg);
  QFile old(dir_.File(QStringLiteral("DCIM/100CAM/IMG_0001.JPG")));
  ASSERT_TRUE(old.open(QIODevice::ReadWrite));
  ASSERT_TRUE(
      old.setFileTime(QDateTime::currentDateTime().addDays(-3), QFileDevice::FileModificationTime));
  old.close();
  EXPECT_EQ(QDir(CameraStartFolder(dir_.path())).dirName(), QStringLiteral("101CAM"));
  EXPECT_EQ(QDir(CameraStartFolder(dir_.File(QStringLiteral("DCIM")))).dirName(),
            QStringLiteral("101CAM"));
  EXPECT_EQ(CameraStartFolder(dir_.File(QStringLiteral("leer"))),
            dir_.File(QStringLiteral("leer")));
}

TEST(SaneScannerTest, WithoutTheLibraryTheScannerSaysSoInGerman) {
  imaging::SaneScanner scanner(QStringLiteral("libsane-not-here.so.9"));
  EXPECT_FALSE(scanner.available());
  try {
    scanner.Devices();
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("SANE nicht installiert")));
    EXPECT_TRUE(e.message().contains(QStringLiteral("libsane1")));
  }
  EXPECT_THROW(scanner.Scan(QStringLiteral("test:0")), Error);
}

// SANE's own test backend is a real scanner driver without hardware: a configuration
// folder that lists only it keeps the test from touching any other device.
TEST(SaneScannerTest, ScansAPageThroughTheTestBackend) {
  imaging::SaneScanner scanner;
  if (!scanner.available()) {
    GTEST_SKIP() << "libsane.so.1 is not installed (Debian package libsane1, see scripts/setup)";
  }
  karvista::testing::TempDir config;
  config.Write(QStringLiteral("dll.conf"), "test\n");
  const QByteArray previous = qgetenv("SANE_CONFIG_DIR");
  qputenv("SANE_CONFIG_DIR", config.path().toLocal8Bit());
  struct Restore {
    QByteArray value;
    ~Restore() {
      if (value.isEmpty()) {
        qunsetenv("SANE_CONFIG_DIR");
      } else {
        qputenv("SANE_CONFIG_DIR", value);
      }
    }
  } restore{previous};

  const std::vector<imaging::ScannerDevice> devices = scanner.Devices();
  bool has_test = false;
  for (const auto& d : devices) has_test = has_test || d.name == QLatin1String("test:0");
  if (!has_test) GTEST_SKIP() << "SANE's test backend is not installed (Debian package sane-utils)";

  // Its default page at 50 dpi: 80 x 100 mm, grey, 8 bits, solid black.
  const Image page = scanner.Scan(QStringLiteral("test:0"), {50, QString()});
  ASSERT_FALSE(page.IsNull());
  EXPECT_EQ(page.size(), QSize(157, 196));
  EXPECT_EQ(page.bands(), 1);
  EXPECT_EQ(page.CountColours(), 1);
  EXPECT_EQ(page.PixelAt(page.width() / 2, page.height() / 2), QColor(Qt::black));

  const Image colour = scanner.Scan(QStringLiteral("test:0"), {50, QStringLiteral("Color")});
  EXPECT_EQ(colour.size(), QSize(157, 196));
  EXPECT_EQ(colour.bands(), 3);

  base::ScriptedInteraction ui;
  ImageEditing editing(ui);
  editing.SetPicture(Gradient(8, 8));
  ASSERT_TRUE(editing.Acquire(page));
  EXPECT_EQ(editing.picture().size(), page.size());
  EXPECT_THROW(scanner.Scan(QStringLiteral("test:99")), Error);
}

}  // namespace
}  // namespace karvista::pictures
