#include <gtest/gtest.h>

#include <QtEndian>
#include <functional>

#include "base/error.h"
#include "imaging/image.h"
#include "imaging/picture_builders.h"
#include "imaging/picture_info.h"
#include "imaging/thumbnail.h"

namespace karvista::imaging {
namespace {

using testing::Fixture;
using testing::Gradient;

quint32 Crc32(const QByteArray& bytes) {
  quint32 crc = 0xFFFFFFFFu;
  for (char c : bytes) {
    crc ^= static_cast<uchar>(c);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

QByteArray Chunk(const QByteArray& type, const QByteArray& body) {
  QByteArray chunk(4, 0);
  qToBigEndian<quint32>(body.size(), chunk.data());
  chunk += type + body;
  QByteArray crc(4, 0);
  qToBigEndian<quint32>(Crc32(type + body), crc.data());
  return chunk + crc;
}

// A PNG whose header claims width x height but whose data is a few bytes of nothing.
QByteArray LyingPng(quint32 width, quint32 height) {
  QByteArray ihdr(13, 0);
  qToBigEndian<quint32>(width, ihdr.data());
  qToBigEndian<quint32>(height, ihdr.data() + 4);
  ihdr[8] = 8;  // bit depth
  ihdr[9] = 2;  // RGB
  QByteArray png("\x89PNG\r\n\x1a\n", 8);
  png += Chunk("IHDR", ihdr);
  png += Chunk("IDAT", QByteArray("\x78\x9c\x03\x00\x00\x00\x00\x01", 8));
  png += Chunk("IEND", QByteArray());
  return png;
}

QByteArray BmpClaiming(qint32 width, qint32 height) {
  QByteArray bmp = Gradient(4, 4).Encode(ImageFormat::kBmp);
  qToLittleEndian<qint32>(width, bmp.data() + 18);
  qToLittleEndian<qint32>(height, bmp.data() + 22);
  return bmp;
}

QByteArray Truncated(const QByteArray& bytes, double fraction) {
  return bytes.left(static_cast<qsizetype>(bytes.size() * fraction));
}

struct BadCase {
  const char* name;
  std::function<QByteArray()> make;
  bool header_readable;  // the header alone looks fine, only the pixels are broken
};

class BadInputTest : public ::testing::TestWithParam<BadCase> {};

void ExpectGermanError(const std::function<void()>& call) {
  try {
    call();
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_TRUE(error.message().startsWith(QLatin1String("Das Bild")) ||
                error.message().startsWith(QLatin1String("Die Bildverarbeitung")))
        << error.message().toStdString();
  }
}

TEST_P(BadInputTest, GivesAGermanErrorAndNoCrash) {
  const QByteArray bytes = GetParam().make();
  if (GetParam().header_readable) {
    // The size is known; the site may still copy such bytes as they are.
    EXPECT_NO_THROW(ReadPictureInfo(bytes));
  } else {
    SCOPED_TRACE("ReadPictureInfo");
    ExpectGermanError([&] { ReadPictureInfo(bytes); });
  }
  {
    SCOPED_TRACE("Decode");
    ExpectGermanError([&] { Image::Decode(bytes); });
  }
  SCOPED_TRACE("MakeThumbnail");
  ExpectGermanError([&] { MakeThumbnail(bytes, 50, 0, ImageFormat::kJpeg); });
}

INSTANTIATE_TEST_SUITE_P(
    Hostile, BadInputTest,
    ::testing::Values(
        BadCase{"Empty", [] { return QByteArray(); }, false},
        BadCase{"Text", [] { return QByteArray("Dies ist kein Bild, sondern Text.\n"); }, false},
        BadCase{"TruncatedJpeg",
                [] { return Truncated(Gradient(300, 200).Encode(ImageFormat::kJpeg), 0.5); }, true},
        BadCase{"JpegHeaderOnly",
                [] { return Truncated(Gradient(300, 200).Encode(ImageFormat::kJpeg), 0.1); },
                false},
        BadCase{"TruncatedPng",
                [] { return Truncated(Gradient(300, 200).Encode(ImageFormat::kPng), 0.6); }, true},
        BadCase{"PngClaimingFiftyThousandSquare", [] { return LyingPng(50000, 50000); }, false},
        BadCase{"PngClaimingNoPixels", [] { return LyingPng(0, 0); }, false},
        BadCase{"PngWithMissingRows", [] { return LyingPng(3000, 2000); }, true},
        BadCase{"GifWithBrokenFrame",
                [] {
                  // Cut inside the second frame's image data.
                  const QByteArray gif = Fixture(QStringLiteral("anim3.gif"));
                  const qsizetype second = gif.indexOf(',', gif.indexOf(',') + 1);
                  return gif.left(second + 12);
                },
                true},
        BadCase{"GifCutInFirstFrame",
                [] {
                  const QByteArray gif = Fixture(QStringLiteral("anim3.gif"));
                  return gif.left(gif.indexOf(',') + 11);
                },
                false},
        BadCase{"BmpClaimingHuge", [] { return BmpClaiming(60000, 60000); }, false},
        BadCase{"BmpClaimingMore", [] { return BmpClaiming(400, 400); }, true},
        BadCase{"RandomAfterJpegMarker",
                [] {
                  QByteArray bytes("\xFF\xD8\xFF\xE0", 4);
                  for (int i = 0; i < 500; ++i) bytes += static_cast<char>((i * 7919) % 251);
                  return bytes;
                },
                false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BadInputTest, TooLargeNamesTheSize) {
  try {
    ReadPictureInfo(LyingPng(50000, 50000));
    FAIL();
  } catch (const Error& error) {
    EXPECT_TRUE(error.message().contains(QLatin1String("50000 x 50000")));
    EXPECT_TRUE(error.message().contains(QStringLiteral("zu groß")));
  }
}

}  // namespace
}  // namespace karvista::imaging
