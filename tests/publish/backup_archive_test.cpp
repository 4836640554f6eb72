#include "publish/backup_archive.h"

#include <crypt.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <memory>

#include "base/error.h"
#include "base/interaction.h"
#include "publish/parallel_deflate.h"
#include "publish/restore_check.h"
#include "publish/table_fixtures.h"
#include "sample/demo_site.h"
#include "store/connection.h"
#include "store/sqlite_db.h"
#include "store/user_table.h"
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

struct Entry {
  QString name;
  QByteArray data;
  mode_t mode = 0;  // Unix type and rights of the entry; 0: none recorded
};

// A zip with the given entries, written by libzip directly.
void WriteZip(const QString& path, const QList<Entry>& entries) {
  int error = 0;
  zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(z, nullptr);
  for (const Entry& e : entries) {
    void* copy = malloc(size_t(std::max<qsizetype>(e.data.size(), 1)));
    memcpy(copy, e.data.constData(), size_t(e.data.size()));
    zip_source_t* s = zip_source_buffer(z, copy, zip_uint64_t(e.data.size()), 1);
    const zip_int64_t index = zip_file_add(z, e.name.toUtf8().constData(), s, ZIP_FL_OVERWRITE);
    ASSERT_GE(index, 0);
    if (e.mode)
      zip_file_set_external_attributes(z, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                       zip_uint32_t(e.mode) << 16);
  }
  ASSERT_EQ(zip_close(z), 0);
}

// Every file below dir with its bytes: the measure of "nothing changed".
QMap<QString, QByteArray> Snapshot(const QString& dir) {
  QMap<QString, QByteArray> out;
  QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    out.insert(QDir(dir).relativeFilePath(path), f.readAll());
  }
  return out;
}

class BackupArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    temp_.Write(QStringLiteral("branch/neu.adt"), TableBytes("neu", 2));
    temp_.Write(QStringLiteral("branch/home.adt"), TableBytes("home", 1));
    temp_.Write(QStringLiteral("branch/ads_err.adt"), "log");
    temp_.Write(QStringLiteral("branch/notiz.txt"), "bleibt");
  }
  QString Branch() const { return temp_.File(QStringLiteral("branch/")); }
  QString Temp() const { return temp_.File(QStringLiteral("tmp")); }
  TempDir temp_;
};

TEST_F(BackupArchiveTest, ZipsTheTableSetWithoutTheErrorLog) {
  EXPECT_EQ(TableSetFiles(Branch()), (QStringList{"home.adt", "neu.adt"}));
  const QString zip = temp_.File(QStringLiteral("backup.zip"));
  ZipTableSet(Branch(), zip);
  EXPECT_EQ(ValidateBackupArchive(zip), (QStringList{"home.adt", "neu.adt"}));
  EXPECT_EQ(ExtractCheckedArchive(zip, temp_.File(QStringLiteral("x"))),
            (QStringList{"home.adt", "neu.adt"}));
  zip_t* z = zip_open(QFile::encodeName(zip).constData(), ZIP_RDONLY, nullptr);
  ASSERT_NE(z, nullptr);
  zip_stat_t st;
  ASSERT_EQ(zip_stat(z, "neu.adt", 0, &st), 0);
  EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE);
  EXPECT_LT(st.comp_size, st.size / 2);
  zip_discard(z);
}

// A cache entry that cannot be made (here its temporary name is taken by a folder, which libzip
// reports as "Read-only archive") must not fail the backup: it is made the plain way instead.
TEST_F(BackupArchiveTest, ACacheEntryThatCannotBeMadeFallsBackToThePlainWay) {
  const QString cache = temp_.File(QStringLiteral("cache"));
  ASSERT_TRUE(QDir().mkpath(cache + QStringLiteral("/neu.adt.zip.part")));
  const QString zip = temp_.File(QStringLiteral("backup.zip"));
  ZipTableSet(Branch(), zip, cache);
  EXPECT_EQ(ValidateBackupArchive(zip), (QStringList{"home.adt", "neu.adt"}));
  EXPECT_EQ(ExtractCheckedArchive(zip, temp_.File(QStringLiteral("x"))),
            (QStringList{"home.adt", "neu.adt"}));
  EXPECT_EQ(temp_.Read(QStringLiteral("x/neu.adt")), temp_.Read(QStringLiteral("branch/neu.adt")));
}

// Tables of several chunks are deflated on all cores, each chunk with the one before as its
// dictionary: the archive must read back byte for byte in the restore's own check and in
// Info-ZIP's unzip, across chunk borders, at a border exactly and for an empty table.
TEST_F(BackupArchiveTest, LargeTablesDeflatedInParallelReadBackExactly) {
  const qint64 chunk = kDeflateChunk;
  struct Case {
    const char* name;
    qint64 size;
  };
  const QList<Case> cases = {{"leer.adt", 0},
                             {"ein-byte.adt", 1},
                             {"genau-drei.adt", 3 * chunk},
                             {"drei-und-etwas.adt", 3 * chunk + 12345},
                             {"viele.adt", 9 * chunk - 7}};
  QDir(Branch()).removeRecursively();
  for (const Case& c : cases) {
    // Text that repeats across the chunk borders, mixed with noise that does not compress.
    QByteArray bytes;
    bytes.reserve(c.size);
    quint32 noise = 12345;
    for (qint64 i = 0; bytes.size() < c.size; ++i) {
      if ((i / 4096) % 3 == 2) {
        noise = noise * 1103515245u + 12345u;
        bytes.append(char(noise >> 24));
      } else {
        bytes.append("Fahrzeug " + QByteArray::number(i % 977) + ';');
      }
    }
    bytes.truncate(c.size);
    temp_.Write(QStringLiteral("branch/") + QString::fromLatin1(c.name), bytes);
  }
  const QString zip = temp_.File(QStringLiteral("backup.zip"));
  ZipTableSet(Branch(), zip, temp_.File(QStringLiteral("cache")));
  // Made from the cached entries, not by the plain way that stands in when they fail.
  EXPECT_TRUE(QFileInfo::exists(temp_.File(QStringLiteral("cache/viele.adt.zip"))));
  // The restore's check reads every entry with its CRC; the bytes are compared here.
  EXPECT_EQ(ValidateBackupArchive(zip).size(), cases.size());
  zip_t* z = zip_open(QFile::encodeName(zip).constData(), ZIP_RDONLY, nullptr);
  ASSERT_NE(z, nullptr);
  for (const Case& c : cases) {
    zip_file_t* f = zip_fopen(z, c.name, 0);
    ASSERT_NE(f, nullptr) << c.name;
    QByteArray back(int(c.size) + 1, 0);
    const zip_int64_t n = zip_fread(f, back.data(), zip_uint64_t(back.size()));
    zip_fclose(f);
    back.truncate(int(std::max<zip_int64_t>(n, 0)));
    EXPECT_TRUE(back == temp_.Read(QStringLiteral("branch/") + QString::fromLatin1(c.name)))
        << c.name;
  }
  zip_stat_t st;
  ASSERT_EQ(zip_stat(z, "viele.adt", 0, &st), 0);
  EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE);
  EXPECT_LT(st.comp_size, st.size * 2 / 3);
  zip_discard(z);
  QProcess unzip;
  unzip.start(QStringLiteral("unzip"), {QStringLiteral("-tqq"), zip});
  ASSERT_TRUE(unzip.waitForFinished(60000));
  EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAllStandardOutput().toStdString()
                                 << unzip.readAllStandardError().toStdString();
}

// The stamp of a file as the cache must see it: same inode and change time means the same
// cached entry was reused.
QByteArray FileIdentity(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return QByteArray();
  return QByteArray::number(qulonglong(st.st_ino)) + ':' +
         QByteArray::number(qint64(st.st_ctim.tv_sec)) + '.' +
         QByteArray::number(qint64(st.st_ctim.tv_nsec));
}

// Changes a table's bytes but gives it back its size and modification time, as a copy with
// kept times would.
void ReplaceKeepingTime(const QString& path, const QByteArray& bytes) {
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_EQ(f.write(bytes), bytes.size());
  f.close();
  const struct timespec times[2] = {st.st_atim, st.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// Each backup holds the tables as they are now, whatever the cache kept from the last one:
// an unchanged table's entry is reused as it is, a changed, damaged, foreign or missing one
// is made again, and a gone table's entry is dropped.
TEST_F(BackupArchiveTest, ACachedEntryIsReusedOnlyForTheUnchangedTable) {
  const QString cache = temp_.File(QStringLiteral("cache"));
  const QString zip = temp_.File(QStringLiteral("backup.zip"));
  auto expect_current = [&](const QString& label) {
    SCOPED_TRACE(label.toStdString());
    const QString out = temp_.File(QStringLiteral("x-") + label);
    const QStringList names = ExtractCheckedArchive(zip, out);
    EXPECT_EQ(names, TableSetFiles(Branch()));
    for (const QString& name : names)
      EXPECT_TRUE(temp_.Read(QStringLiteral("branch/") + name) ==
                  temp_.Read(QStringLiteral("x-") + label + QLatin1Char('/') + name))
          << name.toStdString();
  };
  ZipTableSet(Branch(), zip, cache);
  expect_current(QStringLiteral("erst"));
  const QString home = cache + QStringLiteral("/home.adt.zip");
  const QString neu = cache + QStringLiteral("/neu.adt.zip");
  const QByteArray home_id = FileIdentity(home);
  ASSERT_FALSE(home_id.isEmpty());

  struct Case {
    const char* name;
    std::function<void()> change;
    bool home_remade;
  };
  const QList<Case> cases = {
      {"unverändert", [] {}, false},
      {"neu geändert, gleiche Zeit",
       [&] { ReplaceKeepingTime(Branch() + QStringLiteral("neu.adt"), TableBytes("neu", 3)); },
       false},
      {"home-Eintrag beschädigt", [&] { temp_.Write(QStringLiteral("cache/home.adt.zip"), "x"); },
       true},
      {"home-Eintrag einer anderen Tabelle",
       [&] {
         QFile::remove(home);
         QFile::copy(neu, home);
       },
       true},
      {"home-Eintrag fehlt", [&] { QFile::remove(home); }, true},
      {"home geändert, gleiche Größe und Zeit",
       [&] {
         QByteArray bytes = temp_.Read(QStringLiteral("branch/home.adt"));
         bytes[bytes.size() - 1] = char(bytes[bytes.size() - 1] ^ 0x5a);
         ReplaceKeepingTime(Branch() + QStringLiteral("home.adt"), bytes);
       },
       true},
  };
  for (const Case& c : cases) {
    const QByteArray before = FileIdentity(home);
    c.change();
    ZipTableSet(Branch(), zip, cache);
    expect_current(QString::fromUtf8(c.name));
    EXPECT_EQ(FileIdentity(home) != before, c.home_remade) << c.name;
  }
  ASSERT_TRUE(QFile::remove(Branch() + QStringLiteral("neu.adt")));
  ZipTableSet(Branch(), zip, cache);
  expect_current(QStringLiteral("ohne-neu"));
  EXPECT_FALSE(QFileInfo::exists(neu));
  // The archive keeps its form: deflated entries that libzip reads with their checksums.
  EXPECT_EQ(ValidateBackupArchive(zip), (QStringList{"home.adt"}));
}

// Entries made ahead from copies of tables as they will be: the backup takes over the entry
// of a table whose bytes are then the same (without deflating it again), and makes its own for
// one that came out otherwise; either way the archive holds the tables as they are.
TEST_F(BackupArchiveTest, EntriesMadeAheadAreTakenOnlyForTheSameBytes) {
  const QString cache = temp_.File(QStringLiteral("cache"));
  const QString zip = temp_.File(QStringLiteral("backup.zip"));
  const QString ahead = temp_.File(QStringLiteral("ahead/"));
  // The copies as the tables will be: neu exactly, home with one byte more than it will get.
  temp_.Write(QStringLiteral("ahead/neu.adt"), TableBytes("neu", 5));
  QByteArray home = TableBytes("home", 4);
  temp_.Write(QStringLiteral("ahead/home.adt"), home);
  PrepareTableEntries(ahead, {QStringLiteral("neu.adt"), QStringLiteral("home.adt")}, cache, 2);
  const QString neu_entry = cache + QStringLiteral("/neu.adt.zip");
  const QString home_entry = cache + QStringLiteral("/home.adt.zip");
  const QByteArray neu_id = FileIdentity(neu_entry);
  const QByteArray home_id = FileIdentity(home_entry);
  ASSERT_FALSE(neu_id.isEmpty());
  ASSERT_FALSE(home_id.isEmpty());
  // Made again over the same bytes, an entry stays as it is.
  PrepareTableEntries(ahead, {QStringLiteral("neu.adt")}, cache, 2);
  EXPECT_EQ(FileIdentity(neu_entry), neu_id);

  // Then the tables change: neu to the copy's bytes, home to bytes of the same size that
  // differ in the last one.
  temp_.Write(QStringLiteral("branch/neu.adt"), TableBytes("neu", 5));
  home[home.size() - 1] = char(home[home.size() - 1] ^ 0x5a);
  temp_.Write(QStringLiteral("branch/home.adt"), home);
  ZipTableSet(Branch(), zip, cache);
  EXPECT_EQ(FileIdentity(neu_entry), neu_id);    // taken over
  EXPECT_NE(FileIdentity(home_entry), home_id);  // made from the table
  const QString out = temp_.File(QStringLiteral("x"));
  EXPECT_EQ(ExtractCheckedArchive(zip, out), (QStringList{"home.adt", "neu.adt"}));
  for (const char* name : {"home.adt", "neu.adt"})
    EXPECT_TRUE(temp_.Read(QStringLiteral("x/") + QString::fromLatin1(name)) ==
                temp_.Read(QStringLiteral("branch/") + QString::fromLatin1(name)))
        << name;
  // An ahead entry is taken on its bytes also by the next backups.
  ZipTableSet(Branch(), zip, cache);
  EXPECT_EQ(FileIdentity(neu_entry), neu_id);
}

// A publication that ends early gives up the backup being made ahead: nothing further is
// begun, the entry being deflated fails as cancelled, and the backup deflates the table itself.
TEST_F(BackupArchiveTest, EntriesMadeAheadAreGivenUpWhenCancelled) {
  const QString cache = temp_.File(QStringLiteral("cache"));
  const QString ahead = temp_.File(QStringLiteral("ahead/"));
  temp_.Write(QStringLiteral("ahead/neu.adt"), TableBytes("neu", 5));
  QByteArray large(3 * kDeflateChunk + 100, Qt::Uninitialized);
  quint32 noise = 7;
  for (char& c : large) c = char((noise = noise * 1103515245u + 12345u) >> 24);
  temp_.Write(QStringLiteral("ahead/gross.adt"), large);
  const std::atomic<bool> cancelled = true;
  PrepareTableEntries(ahead, {QStringLiteral("neu.adt"), QStringLiteral("gross.adt")}, cache, 2,
                      &cancelled);
  EXPECT_TRUE(QDir(cache).entryList(QDir::Files | QDir::Hidden).isEmpty());

  const QString part = temp_.File(QStringLiteral("abgebrochen.zip"));
  zip_t* z = zip_open(QFile::encodeName(part).constData(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
  ASSERT_NE(z, nullptr);
  zip_source_t* source =
      ParallelDeflateSource(z, ahead + QStringLiteral("gross.adt"), 2, &cancelled);
  ASSERT_NE(source, nullptr);
  ASSERT_GE(zip_file_add(z, "gross.adt", source, ZIP_FL_ENC_UTF_8), 0);
  EXPECT_NE(zip_close(z), 0);
  EXPECT_EQ(zip_error_code_zip(zip_get_error(z)), ZIP_ER_CANCELLED);
  zip_discard(z);

  temp_.Write(QStringLiteral("branch/neu.adt"), TableBytes("neu", 5));
  const QString zip = temp_.File(QStringLiteral("backup.zip"));
  ZipTableSet(Branch(), zip, cache);
  EXPECT_TRUE(ValidateBackupArchive(zip).contains(QStringLiteral("neu.adt")));
}

// The whole stream read in pieces of `piece` bytes, so that reads end inside headers and
// inside entries alike.
QByteArray ReadWhole(BackupArchiveStream& stream, qint64 piece) {
  QByteArray out;
  QByteArray buffer(piece, 0);
  for (qint64 n; (n = stream.Read(buffer.data(), piece)) > 0;) out.append(buffer.constData(), n);
  return out;
}

// Info-ZIP's own check of every entry; "" when it passes.
QString UnzipTestFails(const QString& zip) {
  QProcess unzip;
  unzip.start(QStringLiteral("unzip"), {QStringLiteral("-tqq"), zip});
  if (!unzip.waitForFinished(60000)) return QStringLiteral("unzip hängt");
  if (unzip.exitCode() == 0) return QString();
  return QString::fromLocal8Bit(unzip.readAllStandardOutput() + unzip.readAllStandardError());
}

// Whether the tables that extracting zip gives are those of the branch, byte for byte.
void ExpectTablesOf(const TempDir& temp, const QString& zip, const QString& branch,
                    const QString& out) {
  const QStringList names = ExtractBackupArchive(zip, temp.File(out));
  EXPECT_EQ(names, TableSetFiles(branch));
  for (const QString& name : names) {
    QFile a(branch + name), b(temp.File(out + QLatin1Char('/') + name));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_TRUE(a.readAll() == b.readAll()) << name.toStdString();
  }
}

// The stream is the archive that ZipTableSet writes from the same cache, and the program's
// restore, libzip's consistency check and Info-ZIP all take it.
TEST_F(BackupArchiveTest, TheStreamIsTheArchiveOfTheCachedEntries) {
  const QString cache = temp_.File(QStringLiteral("cache"));
  const QString zip = temp_.File(QStringLiteral("backup.zip"));
  ZipTableSet(Branch(), zip, cache);
  const QString spill = temp_.File(QStringLiteral("spill.zip"));
  BackupArchiveStream stream(Branch(), cache, spill);
  EXPECT_TRUE(stream.from_cache());
  EXPECT_FALSE(QFileInfo::exists(spill));
  const QByteArray bytes = ReadWhole(stream, 777);
  EXPECT_EQ(bytes.size(), stream.size());
  EXPECT_TRUE(bytes == temp_.Read(QStringLiteral("backup.zip")));
  char rest[16];
  EXPECT_EQ(stream.Read(rest, sizeof rest), 0);
  // Names marked UTF-8, and no Zip64 record in an archive far below its limits.
  EXPECT_TRUE(bytes.startsWith(QByteArray("PK\x03\x04\x14\x00\x00\x08", 8)));
  EXPECT_FALSE(bytes.contains(QByteArray("PK\x06\x06", 4)));

  temp_.Write(QStringLiteral("streamed.zip"), bytes);
  const QString streamed = temp_.File(QStringLiteral("streamed.zip"));
  EXPECT_EQ(ValidateBackupArchive(streamed), (QStringList{"home.adt", "neu.adt"}));
  EXPECT_EQ(UnzipTestFails(streamed), QString());
  temp_.Write(QStringLiteral("ziel/home.adt"), TableBytes("home", 7));
  temp_.Write(QStringLiteral("ziel/neu.adt"), TableBytes("neu", 7));
  RestoreTableSet(streamed, temp_.File(QStringLiteral("ziel/")), Temp(), {[] {}, [] {}});
  for (const char* name : {"home.adt", "neu.adt"})
    EXPECT_TRUE(temp_.Read(QStringLiteral("ziel/") + QString::fromLatin1(name)) ==
                temp_.Read(QStringLiteral("branch/") + QString::fromLatin1(name)))
        << name;
}

// The entries are opened when the stream is made: the tables may change and the next backup
// (or the one made ahead) may replace the entries meanwhile, and the stream still gives the
// tables as they were when it was made.
TEST_F(BackupArchiveTest, AStreamGivesTheEntriesItOpenedWhateverComesAfter) {
  const QString cache = temp_.File(QStringLiteral("cache"));
  const QByteArray home = temp_.Read(QStringLiteral("branch/home.adt"));
  const QByteArray neu = temp_.Read(QStringLiteral("branch/neu.adt"));
  BackupArchiveStream stream(Branch(), cache, temp_.File(QStringLiteral("spill.zip")));
  char head[100];
  ASSERT_EQ(stream.Read(head, sizeof head), qint64(sizeof head));
  const QByteArray neu_entry = FileIdentity(cache + QStringLiteral("/neu.adt.zip"));
  temp_.Write(QStringLiteral("branch/neu.adt"), TableBytes("neu", 9));
  temp_.Write(QStringLiteral("branch/home.adt"), TableBytes("home", 9));
  ZipTableSet(Branch(), temp_.File(QStringLiteral("next.zip")), cache);
  ASSERT_NE(FileIdentity(cache + QStringLiteral("/neu.adt.zip")), neu_entry);
  ASSERT_TRUE(QFile::remove(cache + QStringLiteral("/home.adt.zip")));

  temp_.Write(QStringLiteral("first.zip"), QByteArray(head, sizeof head) + ReadWhole(stream, 4096));
  const QString first = temp_.File(QStringLiteral("first.zip"));
  EXPECT_EQ(QFileInfo(first).size(), stream.size());
  EXPECT_EQ(ExtractBackupArchive(first, temp_.File(QStringLiteral("x"))),
            (QStringList{"home.adt", "neu.adt"}));
  EXPECT_TRUE(temp_.Read(QStringLiteral("x/home.adt")) == home);
  EXPECT_TRUE(temp_.Read(QStringLiteral("x/neu.adt")) == neu);
}

// Zip64 records where a size, an offset or the count reaches the limit, and only there: with
// the limit brought down, the same tables give archives with Zip64 fields in one entry, in
// every entry from some offset on, or everywhere, and the restore's check, libzip and
// Info-ZIP read every one of them.
TEST_F(BackupArchiveTest, Zip64RecordsAppearWhereValuesReachTheLimit) {
  temp_.Write(QStringLiteral("branch/team.adt"), TableBytes("team", 40));
  const QString cache = temp_.File(QStringLiteral("cache"));
  const qint64 classic =
      BackupArchiveStream(Branch(), cache, temp_.File(QStringLiteral("spill.zip"))).size();
  qint64 largest = 0;
  for (const QString& name : TableSetFiles(Branch()))
    largest = std::max(largest, QFileInfo(Branch() + name).size());
  ASSERT_GT(largest, classic);  // the largest table's size is the largest value of the archive
  struct Case {
    const char* name;
    quint64 zip64_from;
    bool zip64_fields;  // in the entries
    bool zip64_end;     // the Zip64 end record and its locator
  };
  const Case cases[] = {
      {"klassisch", ZipWriter::kZip64From, false, false},
      {"knapp unter der Grenze", quint64(largest + 1), false, false},
      {"eine Tabelle an der Grenze", quint64(largest), true, false},
      {"ab der Mitte", quint64(classic / 2), true, true},
      {"alles", 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BackupArchiveStream stream(Branch(), cache, temp_.File(QStringLiteral("spill.zip")),
                               c.zip64_from);
    ASSERT_TRUE(stream.from_cache());
    const QByteArray bytes = ReadWhole(stream, 1000);
    EXPECT_EQ(bytes.size(), stream.size());
    EXPECT_EQ(bytes.size() > classic, c.zip64_fields);
    EXPECT_EQ(bytes.contains(QByteArray("PK\x06\x06", 4)), c.zip64_end);
    EXPECT_EQ(bytes.contains(QByteArray("PK\x06\x07", 4)), c.zip64_end);
    const QString zip = temp_.File(QString::fromUtf8(c.name) + QStringLiteral(".zip"));
    temp_.Write(QFileInfo(zip).fileName(), bytes);
    EXPECT_EQ(ValidateBackupArchive(zip), (QStringList{"home.adt", "neu.adt", "team.adt"}));
    EXPECT_EQ(UnzipTestFails(zip), QString());
    ExpectTablesOf(temp_, zip, Branch(), QString::fromUtf8(c.name));
    zip_t* z = zip_open(QFile::encodeName(zip).constData(), ZIP_RDONLY | ZIP_CHECKCONS, nullptr);
    ASSERT_NE(z, nullptr);
    for (const char* name : {"home.adt", "neu.adt", "team.adt"}) {
      zip_stat_t st;
      ASSERT_EQ(zip_stat(z, name, 0, &st), 0) << name;
      EXPECT_EQ(qint64(st.size), QFileInfo(Branch() + QString::fromLatin1(name)).size()) << name;
      EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE) << name;
    }
    zip_discard(z);
  }
}

// Whatever keeps the cached entries from serving, the stream still gives the archive of the
// tables: an entry that cannot be made, or no cache folder, falls back to deflating the
// tables into the spill file, which is gone from the disk as soon as the stream is made; a
// damaged entry is made again.
TEST_F(BackupArchiveTest, ACacheThatCannotServeFallsBackToThePlainArchive) {
  struct Case {
    const char* name;
    std::function<void(const QString& cache)> spoil;
    bool from_cache;
  };
  const Case cases[] = {
      {"Eintrag kann nicht angelegt werden",
       [](const QString& cache) {
         QFile::remove(cache + QStringLiteral("/neu.adt.zip"));
         QDir().mkpath(cache + QStringLiteral("/neu.adt.zip.part"));
       },
       false},
      {"Ordner an Stelle des Eintrags",
       [](const QString& cache) {
         QFile::remove(cache + QStringLiteral("/neu.adt.zip"));
         QDir().mkpath(cache + QStringLiteral("/neu.adt.zip"));
       },
       false},
      {"Datei an Stelle des Ordners",
       [](const QString& cache) {
         QDir(cache).removeRecursively();
         QFile f(cache);
         ASSERT_TRUE(f.open(QIODevice::WriteOnly));
       },
       false},
      {"Eintrag beschädigt",
       [](const QString& cache) {
         QFile f(cache + QStringLiteral("/neu.adt.zip"));
         ASSERT_TRUE(f.open(QIODevice::ReadWrite));
         const qsizetype directory = f.readAll().indexOf(QByteArray("PK\x01\x02", 4));
         ASSERT_GT(directory, 0);
         f.seek(directory);
         f.write("PX");
       },
       true},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString cache = temp_.File(QStringLiteral("cache%1").arg(i));
    ZipTableSet(Branch(), temp_.File(QStringLiteral("vorher.zip")), cache);
    c.spoil(cache);
    const QString spill = temp_.File(QStringLiteral("spill%1.zip").arg(i));
    BackupArchiveStream stream(Branch(), cache, spill);
    EXPECT_EQ(stream.from_cache(), c.from_cache);
    EXPECT_FALSE(QFileInfo::exists(spill));
    const QByteArray bytes = ReadWhole(stream, 4096);
    EXPECT_EQ(bytes.size(), stream.size());
    const QString zip = temp_.File(QStringLiteral("fall%1.zip").arg(i));
    temp_.Write(QFileInfo(zip).fileName(), bytes);
    EXPECT_EQ(ValidateBackupArchive(zip), (QStringList{"home.adt", "neu.adt"}));
    ExpectTablesOf(temp_, zip, Branch(), QStringLiteral("fall%1").arg(i));
    ++i;
  }
  // Nothing of the spill files or of a cache for this stream alone is left beside them.
  BackupArchiveStream own(Branch(), QString(), temp_.File(QStringLiteral("eigen.zip")));
  EXPECT_TRUE(own.from_cache());
  EXPECT_TRUE(QDir(temp_.path())
                  .entryList({QStringLiteral("spill*"), QStringLiteral("eigen*"),
                              QStringLiteral("sicherung-*")})
                  .isEmpty());
}

// A cache entry cut short while the stream runs (a failing disk): the read fails with the
// file's name instead of giving a short or wrong archive.
TEST_F(BackupArchiveTest, AnEntryCutShortUnderTheStreamFailsTheRead) {
  const QString cache = temp_.File(QStringLiteral("cache"));
  BackupArchiveStream stream(Branch(), cache, temp_.File(QStringLiteral("spill.zip")));
  ASSERT_TRUE(stream.from_cache());
  char head[10];
  ASSERT_EQ(stream.Read(head, sizeof head), qint64(sizeof head));
  ASSERT_TRUE(QFile::resize(cache + QStringLiteral("/neu.adt.zip"), 60));
  QByteArray buffer(1 << 16, 0);
  qint64 n;
  qint64 total = sizeof head;
  while ((n = stream.Read(buffer.data(), buffer.size())) > 0) total += n;
  EXPECT_EQ(n, -1);
  EXPECT_LT(total, stream.size());
  EXPECT_TRUE(stream.error().contains(QStringLiteral("neu.adt.zip")))
      << stream.error().toStdString();
  EXPECT_TRUE(stream.error().contains(QStringLiteral("kürzer"))) << stream.error().toStdString();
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
         WriteZip(p, {{"../home.adt", TableBytes("home")}});
       }},
      {"subfolder",
       [&](const QString& p) {
         WriteZip(p, {{"a/home.adt", TableBytes("home")}});
       }},
  };
  int i = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = temp_.File(QStringLiteral("case%1.zip").arg(i++));
    c.make(path);
    EXPECT_EQ(MessageOf([&] { ValidateBackupArchive(path); }), "Datensicherung beschädigt");
    EXPECT_TRUE(MessageOf([&] {
                  RestoreTableSet(path, Branch(), Temp(), {[] { FAIL() << "closed"; }, [] {}});
                }).startsWith("Datensicherung beschädigt\n\n"));
    EXPECT_EQ(temp_.Read(QStringLiteral("branch/home.adt")), TableBytes("home", 1));
  }
}

// Archives that are well-formed zips but whose tables must never replace the dealer's: each
// is refused before any local file is touched, and the branch stays byte for byte.
TEST_F(BackupArchiveTest, HostileTablesAreRefusedBeforeAnythingIsTouched) {
  QByteArray random(20000, 0);
  quint32 x = 2463534242u;
  for (char& c : random) c = char((x ^= x << 13, x ^= x >> 17, x ^= x << 5) & 0xff);
  QByteArray header_only = TableBytes("home", 3);
  header_only.truncate(4096 + 512);  // the header page and a torn second page
  QByteArray corrupt = TableBytes("home", 3);
  for (qsizetype i = 4096; i < 4096 + 12; ++i) corrupt[i] = char(0x55);  // a page header
  const auto sql_file = [&](const QStringList& statements) {
    return SqlFileBytes(temp_, statements);
  };
  const QStringList home_schema = store::CreateTableStatements(*store::FindTableDef("home"));
  const struct {
    const char* name;
    QList<Entry> entries;
    const char* reason;  // part of the German reason below the heading
  } cases[] = {
      {"zeros", {{"home.adt", QByteArray(16384, '\0')}}, "keine Tabelle"},
      {"random bytes", {{"home.adt", random}}, "keine Tabelle"},
      {"empty file", {{"home.adt", QByteArray()}}, "enthält die Tabelle nicht"},
      {"torn file", {{"home.adt", header_only}}, "Tabelle"},
      {"damaged pages", {{"home.adt", corrupt}}, "Tabelle"},
      {"symlink entry", {{"home.adt", "/etc/passwd", S_IFLNK | 0777}}, "keine gewöhnliche Datei"},
      {"device entry",
       {{"home.adt", TableBytes("home"), S_IFCHR | 0666}},
       "keine gewöhnliche Datei"},
      {"other schema", {{"neu.adt", sql_file({"CREATE TABLE neu(a int)"})}}, "Felder"},
      {"other table inside",
       {{"home.adt", sql_file({"CREATE TABLE neu(a int)"})}},
       "fremde Bestandteile"},
      {"field missing",
       {{"home.adt", sql_file({"CREATE TABLE home(ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                               "Titel2 CHAR(255))"})}},
       "Felder"},
      {"foreign trigger",
       {{"home.adt",
         sql_file(home_schema +
                  QStringList{"CREATE TRIGGER wipe AFTER INSERT ON home BEGIN DELETE FROM "
                              "home; END"})}},
       "fremde Bestandteile"},
      {"changed length trigger",
       {{"home.adt",
         sql_file(QStringList(home_schema.mid(0, home_schema.size() - 2)) +
                  QStringList{"CREATE TRIGGER \"kv_cut_insert\" AFTER INSERT ON home BEGIN "
                              "DELETE FROM home; END"})}},
       "fremde Bestandteile"},
      {"view",
       {{"home.adt", sql_file(home_schema + QStringList{"CREATE VIEW v AS SELECT 1"})}},
       "fremde Bestandteile"},
      {"unknown table", {{"fremd.adt", TableBytes("home")}}, "keine Tabelle der Webseite"},
      {"journal beside",
       {{"home.adt", TableBytes("home")}, {"home.adt-journal", "x"}},
       "keine Tabelle der Webseite"},
      {"twice", {{"home.adt", TableBytes("home")}, {"HOME.adt", TableBytes("home")}}, "zweimal"},
      // The first table is sound; the second is not, so the first must not arrive either.
      {"one of two bad",
       {{"home.adt", TableBytes("home", 5)}, {"neu.adt", random}},
       "keine Tabelle"},
  };
  const auto before = Snapshot(Branch());
  int i = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = temp_.File(QStringLiteral("hostile%1.zip").arg(i++));
    WriteZip(path, c.entries);
    const QString message = MessageOf([&] {
      RestoreTableSet(path, Branch(), Temp(), {[] { FAIL() << "closed"; }, [] {}});
    });
    EXPECT_TRUE(message.startsWith("Datensicherung beschädigt\n\n")) << message.toStdString();
    EXPECT_TRUE(message.contains(QString::fromUtf8(c.reason))) << message.toStdString();
    EXPECT_TRUE(message.contains("Ihre bisherigen Daten sind unverändert."));
    EXPECT_EQ(Snapshot(Branch()), before);
    EXPECT_FALSE(QFileInfo::exists(Temp() + QStringLiteral("/restore")));
  }
}

// An archive that unpacks to more than a table set can be: refused by the size in its
// directory before a byte is written, and by counting while it streams when that size lies.
TEST_F(BackupArchiveTest, ZipBombsAreRefusedWithinTheLimits) {
  const QString bomb = temp_.File(QStringLiteral("bomb.zip"));
  WriteZip(bomb, {{"home.adt", TableBytes("home", 1) + QByteArray(3 << 20, '\0')}});
  RestoreLimits small;
  small.entry_bytes = 1 << 20;
  small.total_bytes = 4 << 20;
  EXPECT_TRUE(MessageOf([&] {
                ExtractCheckedArchive(bomb, temp_.File("s1"), small);
              }).contains("entpackt sich zu mehr als"));
  EXPECT_LE(QFileInfo(temp_.File("s1/home.adt")).size(), 0);  // nothing written

  // Two tables that each fit but together do not.
  const QString pair = temp_.File(QStringLiteral("pair.zip"));
  WriteZip(pair, {{"home.adt", TableBytes("home", 1) + QByteArray(3 << 20, '\0')},
                  {"neu.adt", TableBytes("neu", 1) + QByteArray(3 << 20, '\0')}});
  small.entry_bytes = 4 << 20;
  small.total_bytes = 5 << 20;
  EXPECT_TRUE(MessageOf([&] {
                ExtractCheckedArchive(pair, temp_.File("s2"), small);
              }).contains("entpackt sich zu mehr als"));

  // Headers that understate the size: the stream is cut at the limit.
  PatchFirstEntrySize(bomb, 1000);
  small.entry_bytes = 1 << 20;
  const QString message = MessageOf([&] { ExtractCheckedArchive(bomb, temp_.File("s3"), small); });
  EXPECT_TRUE(message.startsWith("Datensicherung beschädigt")) << message.toStdString();
  EXPECT_LE(QFileInfo(temp_.File("s3/home.adt")).size(), qint64(1 << 20));
}

// The default limits refuse a table that unpacks to 4 GiB, from the archive's directory
// alone: nothing is read into memory, nothing lands on the disk.
TEST_F(BackupArchiveTest, AFourGigabyteTableIsRefusedByDefault) {
  const QString bomb = temp_.File(QStringLiteral("bomb4g.zip"));
  WriteLargeZeroEntry(bomb, QStringLiteral("home.adt"), 4LL << 30);
  const auto before = Snapshot(Branch());
  const QString message = MessageOf([&] {
    RestoreTableSet(bomb, Branch(), Temp(), {[] { FAIL() << "closed"; }, [] {}});
  });
  EXPECT_TRUE(message.startsWith("Datensicherung beschädigt")) << message.toStdString();
  EXPECT_TRUE(message.contains("4096 MB")) << message.toStdString();
  EXPECT_EQ(Snapshot(Branch()), before);
}

TEST_F(BackupArchiveTest, RestoreSwapsTablesAndKeepsOtherFiles) {
  const QString zip = temp_.File(QStringLiteral("r.zip"));
  WriteZip(zip, {{"home.adt", TableBytes("home", 4)}, {"team.adt", TableBytes("team", 2)}});
  temp_.Write(QStringLiteral("branch/home.adt-journal"), "stale journal");
  int closes = 0, opens = 0;
  RestoreTableSet(zip, Branch(), Temp(), {[&] { ++closes; }, [&] { ++opens; }});
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(opens, 1);
  EXPECT_EQ(temp_.Read(QStringLiteral("branch/home.adt")), TableBytes("home", 4));
  EXPECT_EQ(temp_.Read(QStringLiteral("branch/team.adt")), TableBytes("team", 2));
  EXPECT_EQ(temp_.Read(QStringLiteral("branch/neu.adt")), TableBytes("neu", 2));
  EXPECT_EQ(temp_.Read(QStringLiteral("branch/notiz.txt")), "bleibt");
  EXPECT_FALSE(QFileInfo::exists(Branch() + QStringLiteral("home.adt-journal")));
  EXPECT_FALSE(QFileInfo::exists(Temp() + QStringLiteral("/restore")));
  EXPECT_FALSE(QFileInfo::exists(Temp() + QStringLiteral("/restore.adi")));
}

bool Verifies(const QString& password, const QString& hash) {
  auto data = std::make_unique<crypt_data>();
  const QByteArray h = hash.toLatin1();
  const char* out =
      crypt_rn(password.toUtf8().constData(), h.constData(), data.get(), sizeof(crypt_data));
  return out && h == out;
}

// A backup of a release before 3.09 holds the users of the protected page with their passwords
// in clear, in the narrower table of that release. It is restored all the same, and what comes
// back into the branch is the current table with only the hashes.
TEST_F(BackupArchiveTest, AnOlderBackupsClearPasswordsAreHashedOnRestore) {
  QTemporaryDir old;
  const QString old_table = old.filePath(QStringLiteral("tops1key.adt"));
  {
    store::TableDef def = *store::FindTableDef(QStringLiteral("tops1key"));
    def.fields = store::UserTableFieldsBefore3090();
    store::Database db;
    db.CreateTable(old_table, def);
    db.Exec(QStringLiteral("INSERT INTO tops1key (Login, Passwort) VALUES ('anna', 'Sonne24'), "
                           "('bert', '')"),
            QString());
  }
  QFile f(old_table);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString zip = temp_.File(QStringLiteral("alt.zip"));
  WriteZip(zip, {{"tops1key.adt", f.readAll()}, {"home.adt", TableBytes("home", 2)}});

  RestoreTableSet(zip, Branch(), Temp(), {[] {}, [] {}});

  CheckRestoredTable(Branch() + QStringLiteral("tops1key.adt"), QStringLiteral("tops1key"));
  // Nothing of the work on the users is left beside the tables.
  EXPECT_EQ(temp_.Read(QStringLiteral("branch/ads_err.adt")), "log");
  QTemporaryDir read;
  ASSERT_TRUE(QFile::copy(Branch() + QStringLiteral("tops1key.adt"),
                          read.filePath(QStringLiteral("tops1key.adt"))));
  store::Connection c(read.path() + QLatin1Char('/'));
  c.Connect();
  const store::Rows rows =
      c.Query(QStringLiteral("SELECT Login, Passwort, Info FROM tops1key ORDER BY Login"));
  ASSERT_EQ(rows.size(), 2u);
  const QString hash = rows[0].String(QStringLiteral("Passwort"));
  EXPECT_TRUE(store::IsPasswordHash(hash)) << hash.toStdString();
  EXPECT_TRUE(Verifies(QStringLiteral("Sonne24"), hash));
  EXPECT_EQ(rows[1].String(QStringLiteral("Passwort")), QString());
  EXPECT_EQ(rows[0].String(QStringLiteral("Info")), QString());
  EXPECT_EQ(temp_.Read(QStringLiteral("branch/home.adt")), TableBytes("home", 2));
}

TEST_F(BackupArchiveTest, FailedSwapPutsThePreviousTablesBack) {
  temp_.Write(QStringLiteral("staging/home.adt"), TableBytes("home", 3));
  temp_.Write(QStringLiteral("staging/neu.adt"), TableBytes("neu", 3));
  // The last table cannot be moved in: a folder stands where it goes.
  temp_.Write(QStringLiteral("staging/team.adt"), TableBytes("team", 3));
  QDir().mkpath(Branch() + QStringLiteral("team.adt"));
  const auto before = Snapshot(Branch());
  const QString message = MessageOf([&] {
    SwapInTables(temp_.File(QStringLiteral("staging")), Branch(), temp_.File("journal"));
  });
  EXPECT_TRUE(message.contains(QStringLiteral("unverändert"))) << message.toStdString();
  EXPECT_EQ(Snapshot(Branch()), before);
}

// The checks must never refuse a backup the program made itself: the sample dealership's
// table set passes them whole.
TEST(RestoreCheckTest, TheProgramsOwnTablesPass) {
  TempDir temp;
  base::ScriptedInteraction interaction;
  sample::CreateDemoDealership(temp.path(), interaction);
  QString branch;
  for (const QString& d : QDir(temp.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    if (QFileInfo::exists(temp.File(d + QStringLiteral("/home.adt")))) branch = temp.File(d);
  ASSERT_FALSE(branch.isEmpty());
  const QString zip = temp.File(QStringLiteral("backup.zip"));
  ZipTableSet(branch, zip);
  const QStringList tables = TableSetFiles(branch);
  EXPECT_GT(tables.size(), 40);
  EXPECT_EQ(ExtractCheckedArchive(zip, temp.File(QStringLiteral("staging"))), tables);
}

}  // namespace
}  // namespace karvista::publish
