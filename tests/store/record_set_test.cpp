#include "store/record_set.h"

#include <gtest/gtest.h>

#include <QFile>

#include "base/error.h"
#include "store_fixture.h"

namespace karvista::store {
namespace {

using testing::StoreTest;

class RecordSetTest : public StoreTest {
 protected:
  void SetUp() override {
    CreateTables({QStringLiteral("neu"), QStringLiteral("wneu"), QStringLiteral("menu")});
  }

  // Appends vehicles named by titles, returns their IDs.
  std::vector<qint64> AddVehicles(RecordSet& t, const QStringList& titles) {
    std::vector<qint64> ids;
    for (const QString& title : titles) {
      t.Append();
      t.SetValue(QStringLiteral("Bezeichnung"), title);
      EXPECT_TRUE(t.Post());
      ids.push_back(t.AsInteger(QStringLiteral("ID")));
    }
    return ids;
  }
};

TEST_F(RecordSetTest, NavigatesBothEndsWithExactNumbers) {
  RecordSet t(connection_, QStringLiteral("neu.adt"));
  t.Open();
  EXPECT_TRUE(t.Eof());
  EXPECT_TRUE(t.Bof());
  EXPECT_EQ(t.RecordCount(), 0);
  EXPECT_EQ(t.RecNo(), 0);
  const auto ids = AddVehicles(t, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
  EXPECT_EQ(ids, (std::vector<qint64>{1, 2, 3}));  // auto-increment assigned on post

  t.First();
  EXPECT_TRUE(t.Bof());
  EXPECT_FALSE(t.Eof());
  t.Prior();
  EXPECT_TRUE(t.Bof());
  EXPECT_EQ(t.RecNo(), 1);
  QStringList seen;
  for (t.First(); !t.Eof(); t.Next()) seen << t.AsString(QStringLiteral("bezeichnung"));
  EXPECT_EQ(seen, QStringList({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
  EXPECT_EQ(t.RecNo(), 3);  // Next at the last record stays there
  t.Last();
  EXPECT_TRUE(t.Eof());
  EXPECT_EQ(t.AsString(QStringLiteral("Bezeichnung")), QStringLiteral("C"));
  t.SetRecNo(2);
  EXPECT_EQ(t.AsString(QStringLiteral("Bezeichnung")), QStringLiteral("B"));
  const auto mark = t.GetBookmark();
  t.First();
  t.GotoBookmark(mark);
  EXPECT_EQ(t.RecNo(), 2);
  EXPECT_EQ(t.RecordCount(), 3);
}

TEST_F(RecordSetTest, PostAndCancelRestoreTheRecord) {
  RecordSet t(connection_, QStringLiteral("neu"));
  t.Open();
  AddVehicles(t, {QStringLiteral("Golf")});
  t.Edit();
  t.SetValue(QStringLiteral("Bezeichnung"), QStringLiteral("Polo"));
  t.Cancel();
  EXPECT_EQ(t.AsString(QStringLiteral("Bezeichnung")), QStringLiteral("Golf"));
  EXPECT_EQ(t.state(), RecordSet::State::kBrowse);

  t.Append();
  t.SetValue(QStringLiteral("Bezeichnung"), QStringLiteral("verworfen"));
  t.Cancel();
  EXPECT_EQ(t.RecordCount(), 1);
  EXPECT_EQ(t.AsString(QStringLiteral("Bezeichnung")), QStringLiteral("Golf"));

  t.Edit();
  t.SetValue(QStringLiteral("KM"), QStringLiteral("12000"));
  t.SetValue(QStringLiteral("Geparkt"), true);
  t.SetValue(QStringLiteral("Farbe"), QString(80, QLatin1Char('x')));  // declared 50
  ASSERT_TRUE(t.Post());
  t.Close();
  t.Open();
  EXPECT_EQ(t.AsInteger(QStringLiteral("km")), 12000);
  EXPECT_TRUE(t.AsBoolean(QStringLiteral("GEPARKT")));
  EXPECT_EQ(t.AsString(QStringLiteral("Farbe")).size(), 50);
  EXPECT_THROW(t.SetValue(QStringLiteral("KM"), 1), Error);  // not in edit state
  t.Edit();
  EXPECT_THROW(t.SetValue(QStringLiteral("ID"), 9), Error);  // auto-increment is read-only
  EXPECT_THROW(t.SetValue(QStringLiteral("KM"), QStringLiteral("viel")), Error);
  EXPECT_THROW(t.Value(QStringLiteral("Unbekannt")), Error);
}

TEST_F(RecordSetTest, NullsAndBlobRoundTrip) {
  RecordSet t(connection_, QStringLiteral("neu"));
  t.Open();
  t.Append();
  QByteArray picture(70000, '\0');
  for (int i = 0; i < picture.size(); ++i) picture[i] = static_cast<char>(i * 7);
  t.SetBytes(QStringLiteral("Bild"), picture);
  t.SetValue(QStringLiteral("Bild-Pfad"), QStringLiteral("C:\\Bilder\\golf.jpg"));
  ASSERT_TRUE(t.Post());
  EXPECT_TRUE(t.IsNull(QStringLiteral("KW")));
  EXPECT_EQ(t.AsInteger(QStringLiteral("KW")), 0);
  EXPECT_EQ(t.AsString(QStringLiteral("Hersteller")), QString());
  EXPECT_FALSE(t.IsNull(QStringLiteral("Bild")));
  EXPECT_EQ(t.AsBytes(QStringLiteral("Bild")), picture);
  EXPECT_EQ(t.AsString(QStringLiteral("bild-pfad")), QStringLiteral("C:\\Bilder\\golf.jpg"));
  t.Edit();
  t.SetNull(QStringLiteral("Bild"));
  t.Post();
  EXPECT_TRUE(t.IsNull(QStringLiteral("Bild")));
}

TEST_F(RecordSetTest, CancelledDeleteKeepsRecordAndEventsRunInOrder) {
  RecordSet t(connection_, QStringLiteral("neu"));
  QStringList log;
  bool refuse = true;
  t.events().before_insert = [&](RecordSet&) { log << QStringLiteral("before_insert"); };
  t.events().after_insert = [&](RecordSet& r) {
    log << QStringLiteral("after_insert");
    r.SetValue(QStringLiteral("Waehrung"), QStringLiteral("EUR"));  // a default
  };
  t.events().before_post = [&](RecordSet&) { log << QStringLiteral("before_post"); };
  t.events().before_delete = [&](RecordSet&) {
    log << QStringLiteral("before_delete");
    if (refuse) throw Abort{};
  };
  t.events().after_delete = [&](RecordSet&) { log << QStringLiteral("after_delete"); };
  t.Open();
  AddVehicles(t, {QStringLiteral("A"), QStringLiteral("B")});
  EXPECT_EQ(t.AsString(QStringLiteral("Waehrung")), QStringLiteral("EUR"));
  log.clear();
  EXPECT_FALSE(t.Delete());
  EXPECT_EQ(t.RecordCount(), 2);
  refuse = false;
  EXPECT_TRUE(t.Delete());
  EXPECT_EQ(t.RecordCount(), 1);
  EXPECT_EQ(t.AsString(QStringLiteral("Bezeichnung")), QStringLiteral("A"));
  EXPECT_EQ(log, QStringList({QStringLiteral("before_delete"), QStringLiteral("before_delete"),
                              QStringLiteral("after_delete")}));
  t.events().before_post = [](RecordSet&) { throw Abort{}; };
  t.Edit();
  t.SetValue(QStringLiteral("Bezeichnung"), QStringLiteral("Z"));
  EXPECT_FALSE(t.Post());
  EXPECT_EQ(t.state(), RecordSet::State::kEdit);
}

TEST_F(RecordSetTest, DetailFollowsTheMaster) {
  RecordSet master(connection_, QStringLiteral("neu"));
  RecordSet pictures(connection_, QStringLiteral("wneu"));
  master.Open();
  pictures.SetIndexName(QStringLiteral("midkey"));
  pictures.Open();
  pictures.SetMaster(&master);
  const auto ids =
      AddVehicles(master, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
  master.First();
  for (const char* path : {"a1.jpg", "a2.jpg"}) {
    pictures.Append();
    pictures.SetValue(QStringLiteral("Bild-Pfad"), QString::fromLatin1(path));
    pictures.Post();
  }
  master.Next();
  pictures.Append();
  pictures.SetValue(QStringLiteral("Bild-Pfad"), QStringLiteral("b1.jpg"));
  pictures.Post();
  EXPECT_EQ(pictures.AsInteger(QStringLiteral("MID")), ids[1]);

  struct Case {
    int rec_no;
    QStringList paths;
  };
  for (const Case& c : {Case{1, {QStringLiteral("a1.jpg"), QStringLiteral("a2.jpg")}},
                        Case{2, {QStringLiteral("b1.jpg")}}, Case{3, {}}}) {
    master.SetRecNo(c.rec_no);
    QStringList seen;
    for (pictures.First(); !pictures.Eof(); pictures.Next())
      seen << pictures.AsString(QStringLiteral("Bild-Pfad"));
    EXPECT_EQ(seen, c.paths) << "master record " << c.rec_no;
    EXPECT_EQ(pictures.RecordCount(), c.paths.size());
  }
}

TEST_F(RecordSetTest, FilterAndLookupDoNotMoveTheCursor) {
  RecordSet menu(connection_, QStringLiteral("menu"));
  menu.Open();
  struct Entry {
    int nr;
    const char* org;
    int typ;
  };
  for (const Entry& e : {Entry{48, "Hauptmenu 1", 0}, Entry{0, "Startseite", 2},
                         Entry{1, "Anfahrtsskizze", 1}, Entry{49, "Hauptmenu 2", 0}}) {
    menu.Append();
    menu.SetValue(QStringLiteral("nr"), e.nr);
    menu.SetValue(QStringLiteral("Org"), QString::fromLatin1(e.org));
    menu.SetValue(QStringLiteral("Neu"), QString::fromLatin1(e.org));
    menu.SetValue(QStringLiteral("typ"), e.typ);
    menu.SetValue(QStringLiteral("aktiv"), e.nr != 1);
    menu.Post();
  }
  menu.SetRecNo(2);
  const auto row = menu.Lookup(QStringLiteral("nr"), 1, {QStringLiteral("aktiv;Neu;typ")});
  ASSERT_TRUE(row.has_value());
  EXPECT_FALSE(row->Bool(QStringLiteral("AKTIV")));
  EXPECT_EQ(row->String(QStringLiteral("neu")), QStringLiteral("Anfahrtsskizze"));
  EXPECT_FALSE(
      menu.Lookup(QStringLiteral("Org"), QStringLiteral("' OR 1=1 --"), {QStringLiteral("nr")}));
  EXPECT_EQ(menu.RecNo(), 2);

  menu.SetFilter(QStringLiteral("typ <> 0"));
  menu.SetFiltered(true);
  EXPECT_EQ(menu.RecordCount(), 2);
  EXPECT_EQ(menu.AsString(QStringLiteral("Org")), QStringLiteral("Startseite"));  // stayed on it
  menu.SetFiltered(false);
  EXPECT_EQ(menu.RecordCount(), 4);
  EXPECT_THROW(menu.SetFilter(QStringLiteral("typ = 0; DROP TABLE menu")), Error);
  EXPECT_TRUE(menu.Locate(QStringLiteral("org"), QStringLiteral("Hauptmenu 2")));
  EXPECT_EQ(menu.RecNo(), 4);
}

TEST_F(RecordSetTest, ExclusiveOpenFailsWhileAnotherHolderHasTheTable) {
  RecordSet shared(connection_, QStringLiteral("neu"));
  shared.Open();
  RecordSet exclusive(connection_, QStringLiteral("neu"));
  exclusive.SetExclusive(true);
  try {
    exclusive.Open();
    FAIL() << "exclusive open succeeded";
  } catch (const Error& e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("„neu“"))) << e.message().toStdString();
    EXPECT_TRUE(e.message().contains(QStringLiteral("exklusiv"))) << e.message().toStdString();
  }
  shared.Close();
  exclusive.Open();
  EXPECT_THROW(shared.Open(), Error);
  EXPECT_THROW(connection_.Execute(QStringLiteral("ALTER TABLE neu ADD COLUMN x integer")), Error);
  EXPECT_THROW(connection_.Query(QStringLiteral("SELECT count(*) FROM neu")), Error);
  exclusive.Append();
  exclusive.Post();
  exclusive.Delete();
  exclusive.Pack();
  exclusive.Reindex();
  exclusive.Close();
  shared.Open();
  EXPECT_THROW(shared.Pack(), Error);  // only on an exclusive open
}

// The header check that spares closing the program from opening every table: it agrees with
// the engine, and says "maybe" whenever the header alone cannot be trusted.
TEST_F(RecordSetTest, FileHeaderTellsWhetherATableHasFreePages) {
  const QString path = connection_.TablePath(QStringLiteral("neu"));
  RecordSet t(connection_, QStringLiteral("neu"));
  t.Open();
  QStringList titles;
  for (int i = 0; i < 30; ++i) titles << QString(2000, QLatin1Char('a' + i % 26));
  AddVehicles(t, titles);
  EXPECT_FALSE(t.HasSomethingToPack());
  EXPECT_FALSE(RecordSet::FileMayHaveFreePages(path));
  connection_.Execute(QStringLiteral("DELETE FROM neu WHERE ID > 2"));
  EXPECT_TRUE(t.HasSomethingToPack());
  EXPECT_TRUE(RecordSet::FileMayHaveFreePages(path));
  t.Close();
  t.SetExclusive(true);
  t.Open();
  t.Pack();
  t.Close();
  EXPECT_FALSE(RecordSet::FileMayHaveFreePages(path));

  const struct {
    const char* file;
    QByteArray bytes;
  } unsure[] = {{"neu.adt-journal", QByteArray("j")},
                {"kaputt.adt", QByteArray("this is not a table at all, sorry, none at all")},
                {"kurz.adt", QByteArray("SQLite format 3")}};
  for (const auto& c : unsure) {
    dir_.Write(QString::fromLatin1(c.file), c.bytes);
    const QString checked = QString::fromLatin1(c.file).endsWith(QLatin1String("-journal"))
                                ? path
                                : connection_.TablePath(QString::fromLatin1(c.file).chopped(4));
    EXPECT_TRUE(RecordSet::FileMayHaveFreePages(checked)) << c.file;
  }
  EXPECT_TRUE(RecordSet::FileMayHaveFreePages(connection_.TablePath(QStringLiteral("fehlt"))));
}

TEST_F(RecordSetTest, BadTableFilesNameTheTableAndStayUnchanged) {
  dir_.Write(QStringLiteral("kaputt.adt"), QByteArray("this is not a table at all, sorry", 33));
  QByteArray damaged = dir_.Read(QStringLiteral("neu.adt"));
  damaged.replace(0, 16, QByteArray(16, 'X'));
  dir_.Write(QStringLiteral("geb.adt"), damaged);
  Database other;
  other.CreateTable(dir_.File(QStringLiteral("fremd.adt")), *FindTableDef(QStringLiteral("key")));
  other.Close();
  struct Case {
    const char* table;
    const char* says;
  };
  for (const Case& c : {Case{"fehlt", "fehlt"}, Case{"kaputt", "keine Tabelle"},
                        Case{"geb", "keine Tabelle"}, Case{"fremd", "enthält die Tabelle nicht"}}) {
    const QString file = dir_.File(QString::fromLatin1(c.table) + QStringLiteral(".adt"));
    const QByteArray before = QFile::exists(file)
                                  ? dir_.Read(QString::fromLatin1(c.table) + QStringLiteral(".adt"))
                                  : QByteArray();
    RecordSet t(connection_, QString::fromLatin1(c.table));
    try {
      t.Open();
      FAIL() << c.table;
    } catch (const Error& e) {
      EXPECT_TRUE(e.message().contains(QStringLiteral("„%1“").arg(QLatin1String(c.table))))
          << e.message().toStdString();
      EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.says))) << e.message().toStdString();
    }
    EXPECT_EQ(QFile::exists(file), !before.isEmpty()) << c.table;
    if (!before.isEmpty()) {
      EXPECT_EQ(dir_.Read(QString::fromLatin1(c.table) + QStringLiteral(".adt")), before);
    }
  }
}

}  // namespace
}  // namespace karvista::store

namespace karvista::store {
namespace {

TEST_F(RecordSetTest, DisplayUpdatesWaitWhileSuspended) {
  RecordSet t(connection_, QStringLiteral("neu"));
  int updates = 0, scrolls = 0;
  t.events().display_changed = [&](RecordSet&) { ++updates; };
  t.events().after_scroll = [&](RecordSet&) { ++scrolls; };
  t.Open();
  AddVehicles(t, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
  updates = scrolls = 0;
  t.DisableControls();
  for (t.First(); !t.Eof(); t.Next()) {
  }
  EXPECT_EQ(updates, 0);
  EXPECT_EQ(scrolls, 3);  // the record events still run
  t.EnableControls();
  EXPECT_EQ(updates, 1);  // one catch-up update
}

}  // namespace
}  // namespace karvista::store
