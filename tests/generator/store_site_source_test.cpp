#include "generator/store_site_source.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <thread>
#include <vector>

#include "base/error.h"
#include "base/progress.h"
#include "generator/memory_site_source.h"
#include "generator/site_builders.h"
#include "generator/site_generator.h"
#include "store/connection.h"
#include "store/table_swap.h"
#include "store/template_set.h"
#include "support/temp_dir.h"

namespace karvista::generator {
namespace {

// A branch directory made from the program's template set plus one home entry with a
// picture and two further pictures, written through the engine as the editor would.
class StoreSiteSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    branch_ = dir_.path() + QStringLiteral("12345/");
    store::CreateTemplateTableSet(branch_);
    store::Connection c(branch_);
    c.Connect();
    c.Execute(
        QStringLiteral("INSERT INTO home (\"Titel2\", \"Text\", \"Bild\", \"Bild-Pfad\", "
                       "\"Breite\", \"Hoehe\") VALUES ('Angebot', 'Text', :b, 'a.png', 400, 300)"),
        {{"b", picture_}});
    home_id_ = c.Query(QStringLiteral("SELECT \"ID\" FROM home")).front().Int("ID");
    for (int i = 0; i < 2; ++i)
      c.Execute(QStringLiteral("INSERT INTO whome (\"MID\", \"Bild\", \"Bild-Pfad\", \"Breite\", "
                               "\"Hoehe\") VALUES (:m, :b, 'w.png', 400, 300)"),
                {{"m", home_id_}, {"b", picture_}});
    c.Execute(QStringLiteral(
                  "INSERT INTO whome (\"MID\", \"Bild\", \"Bild-Pfad\") VALUES (999, :b, 'x.png')"),
              {{"b", picture_}});
  }

  karvista::testing::TempDir dir_;
  QString branch_;
  QByteArray picture_ = testing::TestPicture(400, 300);
  qint64 home_id_ = 0;
};

TEST_F(StoreSiteSourceTest, ReadsRowsWithoutTheirBlobsAndBlobsWhenAsked) {
  const StoreSiteSource source(branch_);
  const SiteRows home = source.Rows(QStringLiteral("home"));
  ASSERT_EQ(home.size(), 1u);
  EXPECT_EQ(home[0].String(QStringLiteral("titel2")), QStringLiteral("Angebot"));
  EXPECT_EQ(home[0].BlobSize(QStringLiteral("Bild")), picture_.size());
  EXPECT_EQ(home[0].Value(QStringLiteral("Bild")).typeId() == QMetaType::QByteArray, false);
  EXPECT_EQ(source.Blob(QStringLiteral("home"), home[0].key(), QStringLiteral("Bild")), picture_);
  EXPECT_EQ(source.Details(QStringLiteral("whome"), home_id_).size(), 2u);
  EXPECT_TRUE(source.Single(QStringLiteral("allgemein")).IsValid());
  EXPECT_FALSE(source.Rows(QStringLiteral("menu")).empty());
  EXPECT_FALSE(source.HasTable(QStringLiteral("gibtesnicht")));
  EXPECT_TRUE(source.Rows(QStringLiteral("gibtesnicht")).empty());
}

// The detail rows are read once per table and given out by master, each master's in stored
// order; a row without a master belongs to none.
TEST_F(StoreSiteSourceTest, DetailRowsComeByMasterInStoredOrder) {
  store::Connection c(branch_);
  c.Connect();
  c.Execute(QStringLiteral("INSERT INTO whome (\"MID\", \"Bild-Pfad\") VALUES (:m, 'c.png')"),
            {{"m", home_id_}});
  c.Execute(QStringLiteral("INSERT INTO whome (\"MID\", \"Bild-Pfad\") VALUES (NULL, 'n.png')"));
  c.Execute(QStringLiteral("UPDATE whome SET \"Bild-Pfad\" = 'a.png' WHERE rowid = 1"));
  const StoreSiteSource source(branch_);
  QStringList names;
  for (const SiteRow& row : source.Details(QStringLiteral("whome"), home_id_))
    names << row.String(QStringLiteral("Bild-Pfad"));
  EXPECT_EQ(names, (QStringList{"a.png", "w.png", "c.png"}));
  EXPECT_EQ(source.Details(QStringLiteral("WHOME"), 999).size(), 1u);
  EXPECT_TRUE(source.Details(QStringLiteral("whome"), 0).empty());
  EXPECT_TRUE(source.Details(QStringLiteral("whome"), 12345).empty());
  EXPECT_TRUE(source.Details(QStringLiteral("gibtesnicht"), home_id_).empty());
}

// The picture files are written on a pool, and each job reads its picture: blobs come right
// from several threads at once, also while the run's thread queries the tables.
TEST_F(StoreSiteSourceTest, BlobsComeRightFromSeveralThreadsAtOnce) {
  store::Connection c(branch_);
  c.Connect();
  std::vector<QByteArray> pictures;
  for (int i = 0; i < 6; ++i) {
    pictures.push_back(testing::TestPicture(40 + i, 30, "PNG", i));
    c.Execute(QStringLiteral("INSERT INTO wneu (\"MID\", \"Bild\", \"Bild-Pfad\") "
                             "VALUES (1, :b, 'p.png')"),
              {{"b", pictures.back()}});
  }
  const StoreSiteSource source(branch_);
  std::atomic<int> wrong = 0;
  std::vector<std::thread> readers;
  for (int t = 0; t < 4; ++t) {
    readers.emplace_back([&, t] {
      for (int round = 0; round < 25; ++round) {
        const int i = (t + round) % 6;
        if (source.Blob(QStringLiteral("wneu"), i + 1, QStringLiteral("Bild")) != pictures[i])
          ++wrong;
        if (source.Blob(QStringLiteral("home"), home_id_, QStringLiteral("Bild")) != picture_)
          ++wrong;
      }
    });
  }
  for (int round = 0; round < 25; ++round) {
    EXPECT_EQ(source.Details(QStringLiteral("wneu"), 1).size(), 6u);
    EXPECT_EQ(source.Rows(QStringLiteral("home")).size(), 1u);
    EXPECT_TRUE(source.HasTable(QStringLiteral("top%1").arg(round % 10 + 1)));
  }
  for (std::thread& t : readers) t.join();
  EXPECT_EQ(wrong, 0);
  EXPECT_TRUE(source.Blob(QStringLiteral("wneu"), 99, QStringLiteral("Bild")).isEmpty());
}

// A writer that misspells a field fails at once, from the store and from a fixture alike,
// instead of leaving its data row off the page; a field the table has but a fixture leaves
// out still reads as empty.
TEST_F(StoreSiteSourceTest, AFieldTheTableDoesNotHaveFailsLoudly) {
  const StoreSiteSource store(branch_);
  MemorySiteSource memory;
  memory.Add(QStringLiteral("home"), {{QStringLiteral("Titel2"), QStringLiteral("Angebot")}});
  memory.Add(QStringLiteral("eigene"), {{QStringLiteral("Titel"), QStringLiteral("x")}});
  for (const SiteSource* source : std::initializer_list<const SiteSource*>{&store, &memory}) {
    const SiteRow row = source->Rows(QStringLiteral("home")).front();
    EXPECT_EQ(row.String(QStringLiteral("TITEL2")), QStringLiteral("Angebot"));
    EXPECT_THROW(row.String(QStringLiteral("Titel3")), Error);
    EXPECT_THROW(row.Has(QStringLiteral("Geparkd")), Error);
    EXPECT_THROW(row.Bool(QStringLiteral("Geparkd")), Error);
    EXPECT_FALSE(row.Defines(QStringLiteral("Titel3")));
    EXPECT_TRUE(row.Defines(QStringLiteral("Geparkt")));
    EXPECT_FALSE(row.IsParked());
  }
  const SiteRow fixture = memory.Rows(QStringLiteral("home")).front();
  EXPECT_FALSE(fixture.Has(QStringLiteral("Text")));
  EXPECT_TRUE(fixture.String(QStringLiteral("Text")).isEmpty());
  // A table the catalogue does not know is not checked.
  EXPECT_TRUE(
      memory.Rows(QStringLiteral("eigene")).front().String(QStringLiteral("Irgendwas")).isEmpty());
}

TEST_F(StoreSiteSourceTest, TableStampChangesWithEveryWriteAndOnlyThen) {
  const StoreSiteSource source(branch_);
  const QByteArray home = source.TableStamp(QStringLiteral("home"));
  const QByteArray whome = source.TableStamp(QStringLiteral("whome"));
  ASSERT_FALSE(home.isEmpty());
  source.Blob(QStringLiteral("home"), home_id_, QStringLiteral("Bild"));
  EXPECT_EQ(source.TableStamp(QStringLiteral("home")), home);
  {
    // The same size of blob, so only the change counter in the file tells.
    store::Connection c(branch_);
    c.Connect();
    c.Execute(QStringLiteral("UPDATE home SET \"Bild\" = :b"),
              {{"b", testing::TestPicture(400, 300, "PNG", 5)}});
  }
  EXPECT_NE(source.TableStamp(QStringLiteral("home")), home);
  EXPECT_EQ(source.TableStamp(QStringLiteral("whome")), whome);
  EXPECT_TRUE(source.TableStamp(QStringLiteral("gibtesnicht")).isEmpty());
}

// The rows kept beside the cache stand for the table only while its stamp does: a second
// source takes them over unchanged (every value with its type, a null apart from an empty
// text), a written table or a damaged copy is read from the table again.
TEST_F(StoreSiteSourceTest, KeptRowsServeAnUnchangedTableOnly) {
  const QString kept = dir_.path() + QStringLiteral("zeilen/");
  const auto rows_of = [&](const StoreSiteSource& source, const QString& table) {
    QList<QVariantList> out;
    for (const SiteRow& row : source.Rows(table)) {
      QVariantList values{row.key()};
      for (const QVariant& v : row.values()) values << v;
      out << values;
    }
    return out;
  };
  const auto same = [](const QList<QVariantList>& a, const QList<QVariantList>& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype r = 0; r < a.size(); ++r) {
      if (a[r].size() != b[r].size()) return false;
      for (qsizetype i = 0; i < a[r].size(); ++i)
        if (a[r][i].typeId() != b[r][i].typeId() || a[r][i].isNull() != b[r][i].isNull() ||
            a[r][i] != b[r][i])
          return false;
    }
    return true;
  };
  QStringList tables;
  for (const QString& file : store::TableFileNames(branch_)) tables << file.chopped(4);
  ASSERT_TRUE(tables.contains(QStringLiteral("home")));
  {
    store::Connection c(branch_);
    c.Connect();
    c.Execute(QStringLiteral("UPDATE home SET \"Text\" = '' WHERE \"ID\" = :id"),
              {{"id", home_id_}});
  }
  const StoreSiteSource plain(branch_);
  {
    const StoreSiteSource first(branch_, kept);
    for (const QString& table : tables)
      EXPECT_TRUE(same(rows_of(first, table), rows_of(plain, table)));
  }
  const QString copy = kept + QStringLiteral("home.zeilen");
  ASSERT_TRUE(QFileInfo::exists(copy));
  const QDateTime made = QFileInfo(copy).lastModified();
  const StoreSiteSource second(branch_, kept);
  for (const QString& table : tables) {
    SCOPED_TRACE(table.toStdString());
    EXPECT_TRUE(same(rows_of(second, table), rows_of(plain, table)));
  }
  EXPECT_EQ(QFileInfo(copy).lastModified(), made) << "taken over, not read and written again";
  EXPECT_EQ(second.Details(QStringLiteral("whome"), home_id_).size(), 2u);

  {
    store::Connection c(branch_);
    c.Connect();
    c.Execute(QStringLiteral("UPDATE home SET \"Titel2\" = 'Neu'"));
  }
  EXPECT_EQ(StoreSiteSource(branch_, kept)
                .Rows(QStringLiteral("home"))
                .front()
                .String(QStringLiteral("Titel2")),
            QStringLiteral("Neu"));
  // Cut short, or another file under the name: read from the table.
  QFile whole(copy);
  ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
  const QByteArray good = whole.readAll();
  whole.close();
  for (const QByteArray& damaged : {good.chopped(3), QByteArray("kaputt")}) {
    QFile file(copy);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(damaged);
    file.close();
    const StoreSiteSource source(branch_, kept);
    EXPECT_TRUE(same(rows_of(source, QStringLiteral("home")),
                     rows_of(StoreSiteSource(branch_), QStringLiteral("home"))));
    EXPECT_EQ(source.Rows(QStringLiteral("home")).front().String(QStringLiteral("Titel2")),
              QStringLiteral("Neu"));
  }
}

TEST_F(StoreSiteSourceTest, TemporaryCopiesLeftByAKilledRunGoOnceTheyAreOld) {
  const QString kept = dir_.path() + QStringLiteral("zeilen/");
  ASSERT_TRUE(QDir().mkpath(kept));
  const QString stale = kept + QStringLiteral("home.zeilen.tmp-4242-0");
  const QString writing = kept + QStringLiteral("geb.zeilen.tmp-4243-7");
  for (const QString& path : {stale, writing}) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("halb");
  }
  {
    QFile file(stale);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                 QFileDevice::FileModificationTime));
  }
  const StoreSiteSource source(branch_, kept);
  EXPECT_EQ(source.Rows(QStringLiteral("home")).size(), 1u);
  EXPECT_TRUE(QFileInfo::exists(kept + QStringLiteral("home.zeilen")));
  EXPECT_FALSE(QFileInfo::exists(stale));
  EXPECT_TRUE(QFileInfo::exists(writing)) << "may be another run's, still being written";
}

TEST_F(StoreSiteSourceTest, ARunOverTheStoreWritesTheSite) {
  const StoreSiteSource source(branch_);
  SiteRunSettings settings;
  settings.site_directory = dir_.path() + QStringLiteral("site/");
  settings.preview_mode = false;
  GenerationHost host;
  base::NullProgress progress;
  const GenerationResult result = GenerateSite(source, host, progress, nullptr, settings, "start");
  EXPECT_TRUE(result.written_files.contains(QStringLiteral("index.php")));
  EXPECT_EQ(dir_.Read(QStringLiteral("site/images/home-1.png")), picture_);
  EXPECT_EQ(dir_.Read(QStringLiteral("site/images/home-1-2.png")), picture_);
  EXPECT_TRUE(
      dir_.Read(QStringLiteral("site/index.php")).contains("<h2 class=\"u2\">Angebot</h2>"));
}

// The template set's imprint names a legal form the imprint knows: it gets its suffix and
// the register lines, each under its label, and no address twice.
TEST(TemplateSetImprintTest, ShowsTheLegalFormAndItsRegisterLines) {
  karvista::testing::TempDir dir;
  const QString branch = dir.path() + QStringLiteral("12345/");
  store::CreateTemplateTableSet(branch);
  const StoreSiteSource source(branch);
  SiteRunSettings settings;
  settings.site_directory = dir.path() + QStringLiteral("site/");
  settings.preview_mode = false;
  GenerationHost host;
  base::NullProgress progress;
  GenerateSite(source, host, progress, nullptr, settings, "start");
  const QString page = QString::fromUtf8(dir.Read(QStringLiteral("site/impressum.php")));
  const QString expected = QStringLiteral(
      "<p style=\"text-align:left;\">\r\n"
      "Autohaus Mustermann GmbH (Gesellschaft mit beschränkter Haftung)<br />\r\n"
      "Musterstraße 1<br />\r\n"
      "12345 Musterstadt<br />\r\n");
  EXPECT_TRUE(page.contains(expected)) << page.toStdString();
  for (const char* line : {"\r\nVertretungsberechtigter Geschäftsführer: Max Mustermann<br />\r\n",
                           "\r\nRegistergericht: Amtsgericht Musterstadt<br />\r\n",
                           "\r\nRegisternummer: HRB 12345<br />\r\n"}) {
    EXPECT_EQ(page.count(QString::fromUtf8(line)), 1) << line;
  }
  const qsizetype start = page.indexOf(QStringLiteral("<p style=\"text-align:left;\">"));
  const QString imprint = page.mid(start, page.indexOf(QStringLiteral("</p>"), start) - start);
  EXPECT_EQ(imprint.count(QStringLiteral("Musterstraße 1")), 1);
  EXPECT_EQ(imprint.count(QStringLiteral("Telefon 01234 56789-0")), 1);
}

}  // namespace
}  // namespace karvista::generator
