#include <gtest/gtest.h>

#include "base/error.h"
#include "imaging/image.h"
#include "imaging/picture_builders.h"
#include "imaging/picture_info.h"
#include "imaging/qimage_conversion.h"
#include "imaging/scaled_size.h"

namespace karvista::imaging {
namespace {

using testing::Fixture;
using testing::Gradient;
using testing::HalfTransparent;

int MaxDifference(const Image& a, const Image& b) {
  const QByteArray pa = a.Pixels();
  const QByteArray pb = b.Pixels();
  if (pa.size() != pb.size()) return 1000;
  int worst = 0;
  for (qsizetype i = 0; i < pa.size(); ++i) {
    worst = std::max(worst, std::abs(static_cast<uchar>(pa[i]) - static_cast<uchar>(pb[i])));
  }
  return worst;
}

struct RoundTrip {
  ImageFormat format;
  const char* name;
  int tolerance;  // JPEG is lossy, the GIF palette nearly so
};

class RoundTripTest : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(RoundTripTest, EncodesAndDecodesWithSizeAndPixels) {
  const Image original = Gradient(64, 48);
  const QByteArray bytes = original.Encode(GetParam().format);
  const PictureInfo info = ReadPictureInfo(bytes);
  EXPECT_EQ(info.format, QLatin1String(GetParam().name));
  EXPECT_EQ(info.width, 64);
  EXPECT_EQ(info.height, 48);
  EXPECT_EQ(info.frames, 1);
  const Image decoded = Image::Decode(bytes);
  EXPECT_EQ(decoded.size(), QSize(64, 48));
  EXPECT_EQ(decoded.bands(), 3);
  EXPECT_LE(MaxDifference(original, decoded), GetParam().tolerance);
}

INSTANTIATE_TEST_SUITE_P(Formats, RoundTripTest,
                         ::testing::Values(RoundTrip{ImageFormat::kJpeg, "jpeg", 40},
                                           RoundTrip{ImageFormat::kPng, "png", 0},
                                           RoundTrip{ImageFormat::kGif, "gif", 40},
                                           RoundTrip{ImageFormat::kBmp, "bmp", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CodecTest, JpegIsWrittenWithQualitySeventyFive) {
  // libjpeg's quantisation tables for quality 75 start with 8 (luminance, DC).
  const QByteArray jpeg = Gradient(16, 16).Encode(ImageFormat::kJpeg);
  const qsizetype dqt = jpeg.indexOf("\xFF\xDB");
  ASSERT_GT(dqt, 0);
  EXPECT_EQ(static_cast<uchar>(jpeg[dqt + 5]), 8);
}

TEST(CodecTest, ReadsTheOtherFormatsOfTheLibrary) {
  for (const char* name : {"small.tif", "small.webp"}) {
    SCOPED_TRACE(name);
    const QByteArray bytes = Fixture(QString::fromLatin1(name));
    ASSERT_FALSE(bytes.isEmpty());
    const PictureInfo info = ReadPictureInfo(bytes);
    EXPECT_EQ(info.width, 6);
    EXPECT_EQ(info.height, 4);
    const Image image = Image::Decode(bytes);
    EXPECT_EQ(image.PixelAt(5, 3), QColor(100, 100, 100));
  }
  EXPECT_EQ(ReadPictureInfo(Fixture(QStringLiteral("small.tif"))).format, QLatin1String("tiff"));
  EXPECT_EQ(ReadPictureInfo(Fixture(QStringLiteral("small.webp"))).format, QLatin1String("webp"));
}

TEST(CodecTest, AnimatedGifGivesItsFirstFrameAndTheNumberOfFrames) {
  const QByteArray gif = Fixture(QStringLiteral("anim3.gif"));
  const PictureInfo info = ReadPictureInfo(gif);
  EXPECT_EQ(info.format, QLatin1String("gif"));
  EXPECT_EQ(info.frames, 3);
  EXPECT_EQ(QSize(info.width, info.height), QSize(4, 3));
  const Image first = Image::Decode(gif);
  EXPECT_EQ(first.frames(), 3);
  EXPECT_EQ(first.size(), QSize(4, 3));
  EXPECT_EQ(first.PixelAt(0, 0).rgb(), QColor(255, 0, 0).rgb());
}

TEST(CodecTest, GifKeepsTransparencyAndReplacementMakesItWhite) {
  const QByteArray gif = HalfTransparent(8, 4).Encode(ImageFormat::kGif);
  const PictureInfo info = ReadPictureInfo(gif);
  EXPECT_TRUE(info.has_alpha);
  const Image decoded = Image::Decode(gif);
  ASSERT_TRUE(decoded.has_alpha());
  EXPECT_EQ(decoded.PixelAt(7, 0).alpha(), 0);
  EXPECT_EQ(decoded.PixelAt(0, 0), QColor(255, 0, 0));

  const Image white = decoded.ReplaceTransparentWithWhite();
  EXPECT_FALSE(white.has_alpha());
  EXPECT_EQ(white.PixelAt(7, 3), QColor(255, 255, 255));  // was the transparent colour
  EXPECT_EQ(white.PixelAt(0, 3), QColor(255, 0, 0));      // opaque pixels stay
  // Stored as JPEG, as the teaser pictures are.
  const Image jpeg = Image::Decode(white.Encode(ImageFormat::kJpeg));
  EXPECT_GT(jpeg.PixelAt(7, 2).blue(), 230);
}

TEST(CodecTest, PngKeepsAlphaAndJpegFlattensOntoWhite) {
  const Image rgba = HalfTransparent(8, 8);
  const Image png = Image::Decode(rgba.Encode(ImageFormat::kPng));
  EXPECT_TRUE(png.has_alpha());
  EXPECT_EQ(png.PixelAt(6, 6).alpha(), 0);
  const Image jpeg = Image::Decode(rgba.Encode(ImageFormat::kJpeg));
  EXPECT_FALSE(jpeg.has_alpha());
  EXPECT_GT(jpeg.PixelAt(7, 7).red(), 230);
  EXPECT_GT(jpeg.PixelAt(7, 7).blue(), 230);
}

TEST(CodecTest, QImageConversionRoundTrips) {
  for (const Image& image : {Gradient(9, 7), HalfTransparent(6, 4), Gradient(5, 5).Greyscale()}) {
    const QImage qimage = ToQImage(image);
    ASSERT_EQ(qimage.size(), image.size());
    EXPECT_EQ(QColor(qimage.pixel(2, 3)).rgb(), image.PixelAt(2, 3).rgb());
    const Image back = FromQImage(qimage);
    EXPECT_EQ(back.bands(), image.bands());
    EXPECT_EQ(back.Pixels(), image.Pixels());
  }
  EXPECT_TRUE(FromQImage(QImage()).IsNull());
  QImage argb(3, 3, QImage::Format_ARGB32_Premultiplied);
  argb.fill(QColor(0, 0, 255, 255));
  EXPECT_EQ(FromQImage(argb).PixelAt(1, 1), QColor(0, 0, 255));
}

TEST(CodecTest, ScalingToWidthAndHeightFollowsTheAspectRatio) {
  EXPECT_EQ(Gradient(1600, 1200).ScaleToWidth(800).size(), QSize(800, 600));
  EXPECT_EQ(Gradient(3000, 400).ScaleToHeight(200).size(), QSize(1500, 200));
  EXPECT_EQ(Gradient(4000, 300).ScaleToWidth(1920).size(), QSize(1920, 144));
  const Image logo = Gradient(4000, 300);
  const QSize fitted = FitIntoLimits(logo.width(), logo.height(), 1920, 200);
  EXPECT_EQ(logo.Resample(fitted.width(), fitted.height()).size(), QSize(1920, 144));
}

}  // namespace
}  // namespace karvista::imaging
