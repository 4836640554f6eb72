#include "publish/backup_archive.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "base/error.h"
#include "support/temp_dir.h"

namespace karvista::publish {
namespace {

using testing::TempDir;

QString MessageOf(const std::function<void()>& run) {
  try {
    run();
  } catch (const Error& e) {
    return e.message();
  }
  return QString();
}

// A zip with the given entries, written by libzip directly.
void WriteZip(const QString& path, const QList<QPair<QString, QByteArray>>& entries) {
  int error = 0;
  zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(z, nullptr);
  for (const auto& [name, data] : entries) {
    void* copy = malloc(size_t(data.size()));
    memcpy(copy, data.constData(), size_t(data.size()));
    zip_source_t* s = zip_source_buffer(z, copy, zip_uint64_t(data.size()), 1);
    ASSERT_GE(zip_file_add(z, name.toUtf8().constData(), s, ZIP_FL_OVERWRITE), 0);
  }
  ASSERT_EQ(zip_close(z), 0);
}

class BackupArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    temp_.Write(QStringLiteral("branch/neu.adt"), QByteArray(5000, 'n'));
    temp_.Write(QStringLiteral("branch/home.adt"), "home-alt");
    temp_.Write(QStringLiteral("branch/ads_err.adt"), "log");
    temp_.Write(QStringLiteral("branch/notiz.txt"), "bleibt");
  }
  QString Branch() const { return temp_.File(QStringLiteral("branch/")); }
  TempDir temp_;
};

TEST_F(BackupArchiveTest, ZipsTheTableSetWithoutTheErrorLog) {
  EXPECT_EQ(TableSetFiles(Branch()), (QStringList{"home.adt", "neu.adt"}));
  const QString zip = temp_.File(QStringLiteral("backup.zip"));
  ZipTableSet(Branch(), zip);
  EXPECT_EQ(ValidateBackupArchive(zip), (QStringList{"home.adt", "neu.adt"}));
  EXPECT_LT(QFileInfo(zip).size(), 1000);  // deflated
  zip_t* z = zip_open(QFile::encodeName(zip).constData(), ZIP_RDONLY, nullptr);
  ASSERT_NE(z, nullptr);
  zip_stat_t st;
  ASSERT_EQ(zip_stat(z, "neu.adt", 0, &st), 0);
  EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE);
  zip_discard(z);
}

TEST_F(BackupArchiveTest, DamagedOrForeignArchivesAreRefused) {
  const QString good = temp_.File(QStringLiteral("good.zip"));
  ZipTableSet(Branch(), good);
  QFile f(good);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  f.close();
  QByteArray flipped = bytes;
  flipped[40] = char(flipped[40] ^ 0x5a);  // inside the first entry's data
  const struct {
    const char* name;
    std::function<void(const QString&)> make;
  } cases[] = {
      {"missing", [](const QString&) {}},
      {"not a zip", [&](const QString& p) { temp_.Write(QFileInfo(p).fileName(), "PK nonsense"); }},
      {"cut short",
       [&](const QString& p) {
         temp_.Write(QFileInfo(p).fileName(), bytes.left(bytes.size() / 2));
       }},
      {"bad checksum", [&](const QString& p) { temp_.Write(QFileInfo(p).fileName(), flipped); }},
      {"no tables",
       [&](const QString& p) {
         WriteZip(p, {{"liesmich.txt", "x"}});
       }},
      {"empty", [&](const QString& p) { WriteZip(p, {}); }},
      {"path outside",
       [&](const QString& p) {
         WriteZip(p, {{"../home.adt", "x"}});
       }},
      {"subfolder",
       [&](const QString& p) {
         WriteZip(p, {{"a/home.adt", "x"}});
       }},
  };
  int i = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = temp_.File(QStringLiteral("case%1.zip").arg(i++));
    c.make(path);
    EXPECT_EQ(MessageOf([&] { ValidateBackupArchive(path); }), "Datensicherung beschädigt");
    EXPECT_EQ(MessageOf([&] {
                RestoreTableSet(path, Branch(), temp_.File(QStringLiteral("tmp")),
                                {[] { FAIL() << "closed"; }, [] {}});
              }),
              "Datensicherung beschädigt");
    EXPECT_EQ(temp_.Read(QStringLiteral("branch/home.adt")), "home-alt");
  }
}

TEST_F(BackupArchiveTest, RestoreSwapsTablesAndKeepsOtherFiles) {
  const QString zip = temp_.File(QStringLiteral("r.zip"));
  WriteZip(zip, {{"home.adt", "home-neu"}, {"team.adt", "team-neu"}});
  temp_.Write(QStringLiteral("branch/home.adt-journal"), "stale journal");
  int closes = 0, opens = 0;
  RestoreTableSet(zip, Branch(), temp_.File(QStringLiteral("tmp")),
                  {[&] { ++closes; }, [&] { ++opens; }});
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(opens, 1);
  EXPECT_EQ(temp_.Read(QStringLiteral("branch/home.adt")), "home-neu");
  EXPECT_EQ(temp_.Read(QStringLiteral("branch/team.adt")), "team-neu");
  EXPECT_EQ(temp_.Read(QStringLiteral("branch/neu.adt")), QByteArray(5000, 'n'));
  EXPECT_EQ(temp_.Read(QStringLiteral("branch/notiz.txt")), "bleibt");
  EXPECT_FALSE(QFileInfo::exists(Branch() + QStringLiteral("home.adt-journal")));
  EXPECT_FALSE(QFileInfo::exists(temp_.File(QStringLiteral("tmp/restore-neu"))));
  EXPECT_FALSE(QFileInfo::exists(temp_.File(QStringLiteral("tmp/restore-alt"))));
}

TEST_F(BackupArchiveTest, FailedSwapPutsThePreviousTablesBack) {
  temp_.Write(QStringLiteral("staging/home.adt"), "home-neu");
  temp_.Write(QStringLiteral("staging/neu.adt"), "neu-neu");
  // The last table cannot be moved aside: it is a folder that holds the folder for the old
  // tables (a move into itself), which fails even for root.
  QDir().mkpath(Branch() + QStringLiteral("zzz.adt"));
  temp_.Write(QStringLiteral("staging/zzz.adt"), "z");
  const QString message = MessageOf([&] {
    SwapInTables(temp_.File(QStringLiteral("staging")), Branch(),
                 Branch() + QStringLiteral("zzz.adt/alt"));
  });
  EXPECT_TRUE(message.contains(QStringLiteral("unverändert"))) << message.toStdString();
  EXPECT_EQ(temp_.Read(QStringLiteral("branch/home.adt")), "home-alt");
  EXPECT_EQ(temp_.Read(QStringLiteral("branch/neu.adt")), QByteArray(5000, 'n'));
}

}  // namespace
}  // namespace karvista::publish
