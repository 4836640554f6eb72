#include <gtest/gtest.h>

#include <set>

#include "base/error.h"
#include "imaging/image.h"
#include "imaging/picture_builders.h"

namespace karvista::imaging {
namespace {

using testing::Gradient;
using testing::HalfTransparent;

std::set<QRgb> Colours(const Image& image) {
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) colours.insert(image.PixelAt(x, y).rgb());
  }
  return colours;
}

TEST(RotateTest, QuarterTurnsMovePixelsWithoutInterpolation) {
  const Image image = Gradient(5, 3);
  const Image left = image.RotateQuarter(90);  // counter-clockwise
  ASSERT_EQ(left.size(), QSize(3, 5));
  // The top right corner comes to the top left, the top left to the bottom left.
  EXPECT_EQ(left.PixelAt(0, 0), image.PixelAt(4, 0));
  EXPECT_EQ(left.PixelAt(0, 4), image.PixelAt(0, 0));
  EXPECT_EQ(left.PixelAt(2, 4), image.PixelAt(0, 2));
  const Image right = image.RotateQuarter(-90);  // clockwise
  ASSERT_EQ(right.size(), QSize(3, 5));
  EXPECT_EQ(right.PixelAt(2, 0), image.PixelAt(0, 0));
  EXPECT_EQ(right.PixelAt(0, 0), image.PixelAt(0, 2));
  EXPECT_EQ(image.RotateQuarter(180).PixelAt(0, 0), image.PixelAt(4, 2));
  EXPECT_EQ(left.RotateQuarter(-90).Pixels(), image.Pixels());
  EXPECT_EQ(Colours(left), Colours(image));
}

TEST(RotateTest, AnyAngleGrowsTheCanvasAndAntialiasingAddsColours) {
  const Image image = Gradient(40, 20);
  const Image plain = image.Rotate(30, false, Qt::white);
  const Image smooth = image.Rotate(30, true, Qt::white);
  // 40 x 20 turned by 30 degrees needs about 44.6 x 37.3 pixels.
  EXPECT_NEAR(plain.width(), 45, 1);
  EXPECT_NEAR(plain.height(), 37, 1);
  EXPECT_EQ(smooth.size(), plain.size());
  std::set<QRgb> allowed = Colours(image);
  allowed.insert(QColor(Qt::white).rgb());
  for (QRgb colour : Colours(plain)) EXPECT_TRUE(allowed.count(colour)) << std::hex << colour;
  bool blended = false;
  for (QRgb colour : Colours(smooth)) blended = blended || !allowed.count(colour);
  EXPECT_TRUE(blended);
  EXPECT_EQ(plain.PixelAt(0, 0), QColor(Qt::white));
  // Positive angles turn counter-clockwise, as RotateQuarter does.
  EXPECT_EQ(image.Rotate(90, true).size(), QSize(20, 40));
  const Image turned = image.Rotate(89.999, false);
  EXPECT_GE(turned.PixelAt(turned.width() / 2, 2).red(), 240);  // right edge now on top
}

TEST(GeometryTest, MirrorCropAndCanvas) {
  const Image image = Gradient(6, 4);
  EXPECT_EQ(image.MirrorHorizontal().PixelAt(0, 1), image.PixelAt(5, 1));
  EXPECT_EQ(image.MirrorVertical().PixelAt(2, 0), image.PixelAt(2, 3));

  const Image part = image.Crop(QRect(2, 1, 3, 2));
  EXPECT_EQ(part.size(), QSize(3, 2));
  EXPECT_EQ(part.PixelAt(0, 0), image.PixelAt(2, 1));
  EXPECT_EQ(image.Crop(QRect(4, 2, 10, 10)).size(), QSize(2, 2));  // clipped
  EXPECT_THROW(image.Crop(QRect(10, 10, 3, 3)), Error);

  const Image larger = image.ResizeCanvas(8, 5, Qt::black);
  EXPECT_EQ(larger.size(), QSize(8, 5));
  EXPECT_EQ(larger.PixelAt(5, 3), image.PixelAt(5, 3));  // not scaled
  EXPECT_EQ(larger.PixelAt(7, 4), QColor(Qt::black));
  const Image smaller = image.ResizeCanvas(3, 3);
  EXPECT_EQ(smaller.size(), QSize(3, 3));
  EXPECT_EQ(smaller.PixelAt(2, 2), image.PixelAt(2, 2));
}

TEST(ColourTest, GreyNegativeTrueColour) {
  const Image image = Gradient(4, 4);
  const Image grey = image.Greyscale();
  EXPECT_EQ(grey.bands(), 1);
  const QColor g = grey.PixelAt(3, 3);
  EXPECT_EQ(g.red(), g.green());
  const Image negative = image.Negative();
  const QColor n = negative.PixelAt(1, 2);
  const QColor o = image.PixelAt(1, 2);
  EXPECT_EQ(n, QColor(255 - o.red(), 255 - o.green(), 255 - o.blue()));
  const Image negative_alpha = HalfTransparent(4, 2).Negative();
  EXPECT_EQ(negative_alpha.PixelAt(0, 0), QColor(0, 255, 255, 255));
  EXPECT_EQ(negative_alpha.PixelAt(3, 0).alpha(), 0);

  const Image true_colour = HalfTransparent(4, 2).ToTrueColour();
  EXPECT_EQ(true_colour.bands(), 3);
  EXPECT_EQ(true_colour.PixelAt(3, 1), QColor(255, 255, 255));
  EXPECT_EQ(grey.ToTrueColour().bands(), 3);
}

TEST(ColourTest, CountAndReduceColours) {
  const Image image = Gradient(16, 16);  // 16 reds x 16 greens
  EXPECT_EQ(image.CountColours(), 256);
  EXPECT_EQ(HalfTransparent(8, 2).CountColours(), 2);
  for (int wanted : {1, 2, 7, 16, 100}) {
    SCOPED_TRACE(wanted);
    const Image reduced = image.ReduceColours(wanted);
    EXPECT_EQ(reduced.size(), image.size());
    EXPECT_LE(reduced.CountColours(), wanted);
    EXPECT_GE(reduced.CountColours(), std::min(wanted, 2));
  }
  EXPECT_EQ(image.ReduceColours(300).Pixels(), image.Pixels());  // already fewer
  EXPECT_EQ(image.ReduceColours(0).Pixels(), image.Pixels());    // the dialog's non-number
  // Two colours of a black/white split picture are those two colours.
  EXPECT_EQ(HalfTransparent(8, 2).ToTrueColour().ReduceColours(2).CountColours(), 2);
}

TEST(BlackWhiteTest, ThresholdAutoAndOrdered) {
  const Image image = Gradient(64, 8);  // brightness rises to the right
  const Image bw = image.Threshold(128);
  EXPECT_EQ(bw.bands(), 1);
  EXPECT_LE(bw.CountColours(), 2);
  EXPECT_EQ(bw.PixelAt(0, 0), QColor(Qt::black));
  EXPECT_EQ(bw.PixelAt(63, 7), QColor(Qt::white));
  EXPECT_EQ(image.Threshold(0).CountColours(), 1);  // everything white

  // Two clear levels: the automatic threshold falls between them.
  QByteArray pixels(100, static_cast<char>(30));
  for (int i = 50; i < 100; ++i) pixels[i] = static_cast<char>(200);
  const Image two = Image::FromPixels(pixels, 10, 10, 1);
  const int t = two.AutoThresholdValue();
  EXPECT_GT(t, 30);
  EXPECT_LE(t, 200);
  EXPECT_EQ(two.ThresholdAuto().PixelAt(0, 0), QColor(Qt::black));
  EXPECT_EQ(two.ThresholdAuto().PixelAt(9, 9), QColor(Qt::white));

  // Ordered dithering of mid grey: about half the pixels white, in a fixed pattern.
  const Image mid = Image::Blank(16, 16, QColor(128, 128, 128)).DitherOrdered();
  int white = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) white += mid.PixelAt(x, y).red() == 255;
  EXPECT_EQ(white, 128);
  EXPECT_EQ(mid.PixelAt(0, 0), QColor(Qt::white));
  EXPECT_EQ(Image::Blank(8, 8, Qt::black).DitherOrdered().CountColours(), 1);
}

struct FilterCase {
  const char* name;
  ResampleFilter filter;
};

class ResampleFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(ResampleFilterTest, GivesTheSizeAndKeepsFlatAreasFlat) {
  const ResampleFilter filter = GetParam().filter;
  EXPECT_EQ(ResampleFilterFromName(QLatin1String(GetParam().name)), filter);
  EXPECT_EQ(ResampleFilterName(filter), QLatin1String(GetParam().name));
  const Image flat = Image::Blank(30, 20, QColor(10, 120, 230));
  for (QSize size : {QSize(7, 5), QSize(61, 45), QSize(1, 1)}) {
    const Image out = flat.Resample(size.width(), size.height(), filter);
    EXPECT_EQ(out.size(), size);
    EXPECT_EQ(out.CountColours(), 1);
    EXPECT_EQ(out.PixelAt(0, 0), QColor(10, 120, 230));
  }
  const Image transparent = HalfTransparent(20, 4).Resample(10, 2, filter);
  EXPECT_EQ(transparent.PixelAt(0, 0), QColor(255, 0, 0));  // no blue bleeding in
}

INSTANTIATE_TEST_SUITE_P(EditorFilters, ResampleFilterTest,
                         ::testing::Values(FilterCase{"None", ResampleFilter::kNone},
                                           FilterCase{"Triangle", ResampleFilter::kTriangle},
                                           FilterCase{"Hermite", ResampleFilter::kHermite},
                                           FilterCase{"Bell", ResampleFilter::kBell},
                                           FilterCase{"BSpline", ResampleFilter::kBSpline},
                                           FilterCase{"Lanczos3", ResampleFilter::kLanczos3},
                                           FilterCase{"Mitchell", ResampleFilter::kMitchell}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ResampleTest, EachFilterHasItsOwnKernel) {
  // A hard edge enlarged: every kernel draws the transition differently.
  QByteArray pixels(8, 0);
  for (int i = 4; i < 8; ++i) pixels[i] = static_cast<char>(255);
  const Image edge = Image::FromPixels(pixels, 8, 1, 1);
  std::set<QByteArray> results;
  for (int f = 0; f <= static_cast<int>(ResampleFilter::kMitchell); ++f) {
    results.insert(edge.Resample(40, 1, static_cast<ResampleFilter>(f)).Pixels());
  }
  EXPECT_EQ(results.size(), 7u);
  // Lanczos-3 overshoots at the edge (clipped to 0), B-spline never does.
  const QByteArray lanczos = edge.Resample(40, 1, ResampleFilter::kLanczos3).Pixels();
  EXPECT_EQ(static_cast<uchar>(lanczos[0]), 0);
  EXPECT_EQ(static_cast<uchar>(lanczos[39]), 255);
  EXPECT_EQ(ResampleFilterFromName(QStringLiteral("Unknown")), ResampleFilter::kNone);
  EXPECT_THROW(edge.Resample(0, 1), Error);
}

TEST(ImageTest, NullPictureRefusesOperations) {
  const Image null;
  EXPECT_TRUE(null.IsNull());
  EXPECT_EQ(null.size(), QSize(0, 0));
  EXPECT_THROW(null.RotateQuarter(90), Error);
  EXPECT_THROW(null.Encode(ImageFormat::kPng), Error);
  try {
    null.Greyscale();
    FAIL();
  } catch (const Error& error) {
    EXPECT_EQ(error.message(), QStringLiteral("Für diese Funktion muß ein Bild gewählt sein"));
  }
}

}  // namespace
}  // namespace karvista::imaging
