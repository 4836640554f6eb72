#include "generator/picture_output.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "base/error.h"
#include "generator/memory_site_source.h"
#include "generator/picture_scaler.h"
#include "imaging/picture_info.h"
#include "imaging/thumbnail.h"
#include "site_builders.h"
#include "support/temp_dir.h"

namespace karvista::generator {
namespace {

using testing::TestPicture;

// Tables in memory with a stamp the test sets, as the table files give one.
class StampedSource : public MemorySiteSource {
 public:
  QString Identity() const override { return QStringLiteral("/filiale/10001"); }
  QByteArray TableStamp(const QString&) const override { return stamp; }
  QByteArray stamp = "1";
};

QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One run over the cars of geb: the picture unchanged, a 60-pixel thumbnail, as the vehicle
// pages save them.
struct Counts {
  int reads = 0;
  int kept = 0;
};
Counts WriteCars(StampedSource& source, PictureScaler& scaler, const QString& site) {
  const int before = source.blob_reads();
  PictureOutput out(source, site, &scaler);
  int n = 0;
  for (const SiteRow& car : source.Rows(QStringLiteral("geb"))) {
    ++n;
    const PictureHandle picture = out.Open(QStringLiteral("geb"), car, QStringLiteral("Bild"));
    if (!picture) continue;
    out.Save(site + QStringLiteral("geb-%1.png").arg(n), picture);
    out.SaveScaled(site + QStringLiteral("geb-%1t.png").arg(n), picture, 60, 0,
                   QStringLiteral(".png"));
  }
  out.Finish();
  return {source.blob_reads() - before, out.files_kept()};
}

TEST(PictureOutputTest, UnchangedPicturesAreNeitherReadNorWrittenAgain) {
  karvista::testing::TempDir dir;
  const QString site = dir.File(QStringLiteral("site/"));
  StampedSource source;
  source.CreateTable(QStringLiteral("geb"));
  std::vector<qint64> keys;
  for (int i = 0; i < 3; ++i) {
    keys.push_back(source.Add(QStringLiteral("geb"),
                              {{QStringLiteral("Bild"), TestPicture(200, 100, "PNG", i)}}));
  }
  auto scaler = MakeImagingScaler(dir.File(QStringLiteral("cache")), 64 * 1024 * 1024);

  const Counts first = WriteCars(source, *scaler, site);
  EXPECT_EQ(first.reads, 3);
  EXPECT_EQ(first.kept, 0);
  EXPECT_EQ(Read(site + QStringLiteral("geb-2.png")), TestPicture(200, 100, "PNG", 1));
  EXPECT_EQ(imaging::ReadPictureInfo(Read(site + QStringLiteral("geb-2t.png"))).width, 60);
  const QByteArray thumb = Read(site + QStringLiteral("geb-2t.png"));

  // Nothing changed: nothing is read, every file stays.
  const Counts again = WriteCars(source, *scaler, site);
  EXPECT_EQ(again.reads, 0);
  EXPECT_EQ(again.kept, 6);

  // A file changed or removed behind the run's back is written again, from the cache.
  QFile::remove(site + QStringLiteral("geb-2t.png"));
  {
    QFile file(site + QStringLiteral("geb-1.png"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("fremd");
  }
  const Counts mended = WriteCars(source, *scaler, site);
  EXPECT_EQ(mended.reads, 1);  // the full picture needs the bytes; the thumbnail does not
  EXPECT_EQ(mended.kept, 4);
  EXPECT_EQ(Read(site + QStringLiteral("geb-2t.png")), thumb);
  EXPECT_EQ(Read(site + QStringLiteral("geb-1.png")), TestPicture(200, 100, "PNG", 0));

  // A changed table: its pictures are read again, and the changed one comes out new.
  source.Update(QStringLiteral("geb"), keys[1],
                {{QStringLiteral("Bild"), TestPicture(300, 100, "PNG", 7)}});
  source.stamp = "2";
  const Counts changed = WriteCars(source, *scaler, site);
  EXPECT_EQ(changed.reads, 3);
  EXPECT_EQ(changed.kept, 4);
  EXPECT_EQ(Read(site + QStringLiteral("geb-2.png")), TestPicture(300, 100, "PNG", 7));
  EXPECT_EQ(imaging::ReadPictureInfo(Read(site + QStringLiteral("geb-2t.png"))).height, 20);
}

// A change that leaves the pictures (the publication clearing its marks) keeps the index
// trusting the table under its new stamp; one made by anybody else before it does not.
TEST(PictureOutputTest, TheIndexKeepsTrustingATableAcrossAChangeThatLeavesThePictures) {
  karvista::testing::TempDir dir;
  const QString site = dir.File(QStringLiteral("site/"));
  StampedSource source;
  source.CreateTable(QStringLiteral("geb"));
  const qint64 key = source.Add(QStringLiteral("geb"),
                                {{QStringLiteral("Bild"), TestPicture(200, 100, "PNG", 1)}});
  auto scaler = MakeImagingScaler(dir.File(QStringLiteral("cache")), 64 * 1024 * 1024);
  ASSERT_EQ(WriteCars(source, *scaler, site).reads, 1);

  KeepPictureIndexAcross(source, scaler.get(), [&] { source.stamp = "2"; });
  EXPECT_EQ(WriteCars(source, *scaler, site).reads, 0);

  // Changed since the run noted it (a picture edited before the publication): the index
  // does not go on trusting it, and the next run reads the new picture.
  source.Update(QStringLiteral("geb"), key,
                {{QStringLiteral("Bild"), TestPicture(300, 100, "PNG", 2)}});
  source.stamp = "3";
  KeepPictureIndexAcross(source, scaler.get(), [&] { source.stamp = "4"; });
  EXPECT_EQ(WriteCars(source, *scaler, site).reads, 1);
  EXPECT_EQ(Read(site + QStringLiteral("geb-1.png")), TestPicture(300, 100, "PNG", 2));

  // Without a scaler's state folder there is no index: the change runs all the same.
  bool ran = false;
  KeepPictureIndexAcross(source, nullptr, [&] { ran = true; });
  EXPECT_TRUE(ran);
}

TEST(PictureOutputTest, AThumbnailDroppedFromTheCacheIsScaledAgain) {
  karvista::testing::TempDir dir;
  const QString site = dir.File(QStringLiteral("site/"));
  StampedSource source;
  source.CreateTable(QStringLiteral("geb"));
  source.Add(QStringLiteral("geb"), {{QStringLiteral("Bild"), TestPicture(200, 100, "PNG", 3)}});
  const QString cache = dir.File(QStringLiteral("cache/"));
  {
    auto scaler = MakeImagingScaler(cache, 64 * 1024 * 1024);
    WriteCars(source, *scaler, site);
  }
  const QByteArray thumb = Read(site + QStringLiteral("geb-1t.png"));
  ASSERT_FALSE(thumb.isEmpty());
  QFile::remove(site + QStringLiteral("geb-1t.png"));
  // The cache still lists the entry, but its file is gone by the time the pool wants it.
  auto scaler = MakeImagingScaler(cache, 64 * 1024 * 1024);
  for (const QString& name : QDir(cache).entryList({QStringLiteral("t1_*")}, QDir::Files))
    QFile::remove(cache + name);
  const Counts run = WriteCars(source, *scaler, site);
  EXPECT_EQ(run.reads, 1);
  EXPECT_EQ(Read(site + QStringLiteral("geb-1t.png")), thumb);
}

TEST(PictureOutputTest, AFileThatCannotBeWrittenEndsTheRunWithItsMessage) {
  karvista::testing::TempDir dir;
  const QString site = dir.File(QStringLiteral("site/"));
  QDir().mkpath(site + QStringLiteral("geb-1.png"));  // a folder where the file should go
  StampedSource source;
  source.CreateTable(QStringLiteral("geb"));
  source.Add(QStringLiteral("geb"), {{QStringLiteral("Bild"), TestPicture(20, 10, "PNG", 1)}});
  auto scaler = MakeImagingScaler(QString(), 0);
  try {
    WriteCars(source, *scaler, site);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("konnte nicht geschrieben werden")))
        << e.message().toStdString();
  }
}

}  // namespace
}  // namespace karvista::generator
