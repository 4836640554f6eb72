#include "imaging/thumbnail.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "base/error.h"
#include "imaging/image.h"
#include "imaging/picture_builders.h"
#include "imaging/picture_info.h"
#include "support/temp_dir.h"

namespace karvista::imaging {
namespace {

using testing::Fixture;
using testing::Gradient;

struct ThumbCase {
  int width, height, ask_width, ask_height, want_width, want_height;
  ImageFormat source, out;
  const char* out_name;
};

class MakeThumbnailTest : public ::testing::TestWithParam<ThumbCase> {};

TEST_P(MakeThumbnailTest, ScalesToTheAskedSizeAndFormat) {
  const ThumbCase& c = GetParam();
  const QByteArray source = Gradient(c.width, c.height).Encode(c.source);
  const QByteArray thumbnail = MakeThumbnail(source, c.ask_width, c.ask_height, c.out);
  const PictureInfo info = ReadPictureInfo(thumbnail);
  EXPECT_EQ(QSize(info.width, info.height), QSize(c.want_width, c.want_height));
  EXPECT_EQ(info.format, QLatin1String(c.out_name));
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, MakeThumbnailTest,
    ::testing::Values(
        ThumbCase{1600, 1200, 800, 0, 800, 600, ImageFormat::kJpeg, ImageFormat::kJpeg, "jpeg"},
        ThumbCase{3000, 400, 0, 200, 1500, 200, ImageFormat::kJpeg, ImageFormat::kJpeg, "jpeg"},
        ThumbCase{4000, 300, 1920, 0, 1920, 144, ImageFormat::kPng, ImageFormat::kPng, "png"},
        ThumbCase{640, 480, 200, 0, 200, 150, ImageFormat::kGif, ImageFormat::kGif, "gif"},
        ThumbCase{640, 480, 100, 0, 100, 75, ImageFormat::kBmp, ImageFormat::kJpeg, "jpeg"},
        ThumbCase{640, 480, 90, 90, 90, 90, ImageFormat::kJpeg, ImageFormat::kBmp, "bmp"}));

TEST(MakeThumbnailTest, KeepsTheContentAndIgnoresNothingButSize) {
  const Image source = Gradient(400, 300);
  const Image thumbnail =
      Image::Decode(MakeThumbnail(source.Encode(ImageFormat::kPng), 40, 0, ImageFormat::kPng));
  EXPECT_EQ(thumbnail.size(), QSize(40, 30));
  EXPECT_LT(thumbnail.PixelAt(0, 0).red(), 20);     // dark left
  EXPECT_GT(thumbnail.PixelAt(39, 29).red(), 235);  // red right
  EXPECT_GT(thumbnail.PixelAt(39, 29).green(), 235);
  // An animation gives its first frame.
  const Image first =
      Image::Decode(MakeThumbnail(Fixture(QStringLiteral("anim3.gif")), 8, 0, ImageFormat::kPng));
  EXPECT_EQ(first.size(), QSize(8, 6));
  EXPECT_EQ(first.PixelAt(4, 3), QColor(255, 0, 0));
}

// A camera-like JPEG: soft shading, hard edges and some grain.
QByteArray PhotoLikeJpeg(int width, int height) {
  QByteArray pixels(width * height * 3, 0);
  quint32 grain = 12345;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      grain = grain * 1664525u + 1013904223u;
      const double shade = 60 * std::sin(x / 37.0) * std::cos(y / 23.0);
      const bool inside =
          x > width / 4 && x < width * 3 / 5 && y > height / 3 && y < height * 4 / 5;
      const int noise = int(grain >> 28) - 8;
      char* p = pixels.data() + (y * width + x) * 3;
      p[0] = char(std::clamp(int(128 + shade) + noise + (inside ? 70 : 0), 0, 255));
      p[1] = char(std::clamp(int(110 - shade / 2) + noise, 0, 255));
      p[2] = char(std::clamp(int(90 + shade / 3) + noise - (inside ? 60 : 0), 0, 255));
    }
  }
  return Image::FromPixels(pixels, width, height, 3).Encode(ImageFormat::kJpeg);
}

// Decoding straight at the target size gives the picture the kernel pass gives, within what
// a viewer cannot tell apart; sizes the decoder cannot reach exactly are resampled after it.
TEST(MakeThumbnailTest, ShrinkingWhileDecodingMatchesTheKernelPass) {
  const struct {
    int width, height, ask_width;
    QSize want;
  } cases[] = {
      {1600, 1200, 800, {800, 600}},  // the stock import's photos: decoded at 800 directly
      {1601, 1203, 800, {800, 601}},  // a pixel over: decoded at 801, then resampled
      {1600, 1200, 400, {400, 300}}, {2400, 1600, 300, {300, 200}},
      {1000, 750, 800, {800, 600}},  // less than half: no shrinking, the same path
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " -> " << c.ask_width);
    const QByteArray jpeg = PhotoLikeJpeg(c.width, c.height);
    const Image kernel = Image::Decode(MakeThumbnail(jpeg, c.ask_width, 0, ImageFormat::kPng));
    const Image direct = Image::Decode(
        MakeThumbnail(jpeg, c.ask_width, 0, ImageFormat::kPng, JpegShrink::kToTarget));
    ASSERT_EQ(kernel.size(), c.want);
    ASSERT_EQ(direct.size(), c.want);
    const QByteArray a = kernel.Pixels(), b = direct.Pixels();
    ASSERT_EQ(a.size(), b.size());
    qint64 sum = 0, far = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
      const int d = std::abs(int(uchar(a[i])) - int(uchar(b[i])));
      sum += d;
      if (d > 32) ++far;
    }
    EXPECT_LT(double(sum) / a.size(), 2.5);
    EXPECT_LT(double(far) / a.size(), 0.001);
  }
}

TEST(ThumbnailCacheTest, SecondRequestScalesNothing) {
  karvista::testing::TempDir dir;
  const QByteArray a = Gradient(300, 200).Encode(ImageFormat::kJpeg);
  const QByteArray b = Gradient(200, 300).Encode(ImageFormat::kJpeg);
  ThumbnailCache cache(dir.File(QStringLiteral("thumbs")), 10 * 1024 * 1024);
  const QByteArray first = cache.Get(a, 100, 0, ImageFormat::kJpeg);
  EXPECT_EQ(cache.misses(), 1);
  EXPECT_EQ(cache.Get(a, 100, 0, ImageFormat::kJpeg), first);
  EXPECT_EQ(cache.hits(), 1);
  // Other size, other format, other content: each scales once.
  cache.Get(a, 50, 0, ImageFormat::kJpeg);
  cache.Get(a, 100, 0, ImageFormat::kPng);
  cache.Get(b, 100, 0, ImageFormat::kJpeg);
  EXPECT_EQ(cache.misses(), 4);
  EXPECT_EQ(QDir(cache.directory()).entryList(QDir::Files).size(), 4);

  // A later run (a second preview) finds the files of the first.
  ThumbnailCache again(dir.File(QStringLiteral("thumbs")), 10 * 1024 * 1024);
  EXPECT_EQ(again.Get(a, 100, 0, ImageFormat::kJpeg), first);
  EXPECT_EQ(again.hits(), 1);
  EXPECT_EQ(again.misses(), 0);
  EXPECT_GT(again.size_on_disk(), 0);
  again.Clear();
  EXPECT_TRUE(QDir(cache.directory()).entryList(QDir::Files).isEmpty());
}

qint64 FilesOnDisk(const QString& folder) {
  qint64 bytes = 0;
  for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) bytes += file.size();
  return bytes;
}

TEST(ThumbnailCacheTest, KeepsOneRunsWorkingSetAndTrimsTheRestToItsBound) {
  karvista::testing::TempDir dir;
  std::vector<QByteArray> pictures;
  for (int i = 0; i < 6; ++i) pictures.push_back(Gradient(200 + i, 150).Encode(ImageFormat::kPng));
  const qint64 one = MakeThumbnail(pictures[0], 120, 0, ImageFormat::kPng).size();
  const qint64 bound = one * 3 + one / 2;  // room for three
  {
    // A run that needs six: none is dropped while it runs, so its second pass scales
    // nothing, and after it all six are there for the next run.
    ThumbnailCache run(dir.path(), bound);
    for (const QByteArray& picture : pictures) run.Get(picture, 120, 0, ImageFormat::kPng);
    for (const QByteArray& picture : pictures) run.Get(picture, 120, 0, ImageFormat::kPng);
    EXPECT_EQ(run.misses(), 6);
    EXPECT_EQ(run.hits(), 6);
    run.Flush();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 6);
  }
  {
    ThumbnailCache run(dir.path(), bound);
    for (const QByteArray& picture : pictures) run.Get(picture, 120, 0, ImageFormat::kPng);
    EXPECT_EQ(run.misses(), 0);  // a warm run over more than the bound
  }
  {
    // A smaller run: what it did not use is trimmed at its end, the least recently used first.
    ThumbnailCache run(dir.path(), bound);
    run.Get(pictures[0], 120, 0, ImageFormat::kPng);
    EXPECT_TRUE(
        run.Contains(ThumbnailCache::ContentDigest(pictures[1]), 120, 0, ImageFormat::kPng));
    run.Flush();
    EXPECT_LE(run.size_on_disk(), bound);
    EXPECT_LE(FilesOnDisk(dir.path()), bound);
  }
  ThumbnailCache run(dir.path(), bound);
  run.Get(pictures[0], 120, 0, ImageFormat::kPng);
  run.Get(pictures[1], 120, 0, ImageFormat::kPng);  // asked for by Contains: kept
  run.Get(pictures[5], 120, 0, ImageFormat::kPng);  // the most recent of the rest
  EXPECT_EQ(run.misses(), 0);
  run.Get(pictures[2], 120, 0, ImageFormat::kPng);
  EXPECT_EQ(run.misses(), 1);  // trimmed
}

TEST(ThumbnailCacheTest, ServesManyThreadsAtOnce) {
  karvista::testing::TempDir dir;
  std::vector<QByteArray> pictures;
  for (int i = 0; i < 8; ++i)
    pictures.push_back(Gradient(160 + 8 * i, 120).Encode(ImageFormat::kJpeg));
  std::vector<QByteArray> expected;
  for (const QByteArray& picture : pictures) {
    expected.push_back(MakeThumbnail(picture, 64, 0, ImageFormat::kJpeg));
  }
  ThumbnailCache cache(dir.path(), 64 * 1024);
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 20; ++round) {
        const size_t i = static_cast<size_t>((t + round) % 8);
        if (cache.Get(pictures[i], 64, 0, ImageFormat::kJpeg) != expected[i]) ++wrong;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(cache.hits() + cache.misses(), 160);
  EXPECT_GE(cache.hits(), 100);
}

TEST(ThumbnailCacheTest, DamagedEntryIsMadeAgainAndTheIndexFollowsTheFolder) {
  karvista::testing::TempDir dir;
  const QString folder = dir.File(QStringLiteral("thumbs"));
  const QByteArray a = Gradient(300, 200).Encode(ImageFormat::kJpeg);
  const QByteArray b = Gradient(200, 300).Encode(ImageFormat::kJpeg);
  const QByteArray expected = MakeThumbnail(a, 100, 0, ImageFormat::kJpeg);
  QString entry;
  {
    ThumbnailCache cache(folder, 10 * 1024 * 1024);
    ASSERT_EQ(cache.Get(a, 100, 0, ImageFormat::kJpeg), expected);
    entry = QDir(folder).entryList(QDir::Files).value(0);
  }
  ASSERT_FALSE(entry.isEmpty());
  ASSERT_TRUE(QFileInfo::exists(folder + QStringLiteral("/.index")));
  {
    // Cut short as by a crash before the file system wrote it.
    QFile file(folder + QLatin1Char('/') + entry);
    ASSERT_TRUE(file.resize(expected.size() / 2));
  }
  {
    ThumbnailCache cache(folder, 10 * 1024 * 1024);
    EXPECT_TRUE(cache.Contains(ThumbnailCache::ContentDigest(a), 100, 0, ImageFormat::kJpeg));
    EXPECT_EQ(cache.Get(a, 100, 0, ImageFormat::kJpeg), expected);
    EXPECT_EQ(cache.misses(), 1);
    EXPECT_EQ(cache.Get(a, 100, 0, ImageFormat::kJpeg), expected);
    EXPECT_EQ(cache.hits(), 1);
  }
  // An entry another process added after the index was written is found all the same.
  {
    karvista::testing::TempDir other_dir;
    ThumbnailCache other(other_dir.File(QStringLiteral("t")), 10 * 1024 * 1024);
    other.Get(b, 100, 0, ImageFormat::kJpeg);
    const QString name = QDir(other.directory()).entryList(QDir::Files).value(0);
    ASSERT_TRUE(QFile::copy(other.directory() + name, folder + QLatin1Char('/') + name));
  }
  ThumbnailCache cache(folder, 10 * 1024 * 1024);
  EXPECT_TRUE(cache.Contains(ThumbnailCache::ContentDigest(b), 100, 0, ImageFormat::kJpeg));
  EXPECT_EQ(cache.Find(ThumbnailCache::ContentDigest(b), 100, 0, ImageFormat::kJpeg),
            MakeThumbnail(b, 100, 0, ImageFormat::kJpeg));
}

// The WebP copy of a site's JPEG: a later run into an empty folder takes the stored copy,
// byte for byte what the encoder makes, and one cut short is made again.
TEST(ThumbnailCacheTest, WebpCopiesAreKeptBesideTheThumbnails) {
  karvista::testing::TempDir dir;
  const QString folder = dir.File(QStringLiteral("thumbs"));
  const QByteArray a = Gradient(300, 200).Encode(ImageFormat::kJpeg);
  const QByteArray digest = ThumbnailCache::ContentDigest(a);
  const QByteArray expected = MakeWebp(a, 0, 0);
  {
    ThumbnailCache cache(folder, 10 * 1024 * 1024);
    EXPECT_TRUE(cache.FindWebp(digest, 0, 0).isEmpty());
    EXPECT_EQ(cache.MakeWebp(a, digest, 0, 0), expected);
    // The JPEG thumbnail of the same size is another entry.
    EXPECT_TRUE(cache.Find(digest, 0, 0, ImageFormat::kJpeg).isEmpty());
  }
  const QStringList entries = QDir(folder).entryList(QDir::Files);
  ASSERT_EQ(entries.size(), 1);
  {
    ThumbnailCache cache(folder, 10 * 1024 * 1024);
    EXPECT_EQ(cache.FindWebp(digest, 0, 0), expected);
    EXPECT_EQ(cache.hits(), 1);
  }
  {
    QFile file(folder + QLatin1Char('/') + entries.first());
    ASSERT_TRUE(file.resize(expected.size() - 7));
  }
  // The index still gives the full size; a copy of the right size with a wrong length in its
  // header is refused alike.
  ThumbnailCache cache(folder, 10 * 1024 * 1024);
  EXPECT_TRUE(cache.FindWebp(digest, 0, 0).isEmpty());
  EXPECT_EQ(cache.MakeWebp(a, digest, 0, 0), expected);
  {
    QFile file(folder + QLatin1Char('/') + entries.first());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(4));
    ASSERT_EQ(file.write("\x01\x00\x00\x00", 4), 4);
  }
  EXPECT_TRUE(cache.FindWebp(digest, 0, 0).isEmpty());
}

TEST(ThumbnailCacheTest, ErrorsPassThroughAndAreNotCached) {
  karvista::testing::TempDir dir;
  ThumbnailCache cache(dir.path(), 1024 * 1024);
  EXPECT_THROW(cache.Get(QByteArray("kaputt"), 10, 0, ImageFormat::kJpeg), Error);
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

}  // namespace
}  // namespace karvista::imaging
