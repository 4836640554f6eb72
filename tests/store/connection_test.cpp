#include <gtest/gtest.h>

#include "base/error.h"
#include "store/collation.h"
#include "store/filter_expression.h"
#include "store/record_set.h"
#include "store/table_lock.h"
#include "store_fixture.h"

namespace karvista::store {
namespace {

using testing::StoreTest;

class ConnectionTest : public StoreTest {
 protected:
  void SetUp() override {
    CreateTables({QStringLiteral("neu"), QStringLiteral("wneu"), QStringLiteral("allgemein"),
                  QStringLiteral("lay")});
    for (int i = 1; i <= 3; ++i)
      connection_.Execute(
          QStringLiteral("INSERT INTO neu (Bezeichnung, KM, dirty) VALUES (:b, :km, false)"),
          {{QStringLiteral("b"), QStringLiteral("Wagen %1").arg(i)},
           {QStringLiteral("km"), i * 1000}});
    connection_.Execute(
        QStringLiteral("INSERT INTO wneu (MID, \"Bild-Pfad\", dirty) VALUES (2, 'x.jpg', false)"));
  }
  qint64 Count(const QString& sql) { return connection_.Query(sql).at(0).At(0).toLongLong(); }
};

TEST_F(ConnectionTest, QueryReadsRowsByNameAndLeavesCursorsAlone) {
  RecordSet t(connection_, QStringLiteral("neu"));
  t.Open();
  t.SetRecNo(2);
  const Rows rows = connection_.Query(
      QStringLiteral("SELECT ID, Bezeichnung, KM, Bild FROM neu WHERE KM >= :km ORDER BY ID"),
      {{QStringLiteral("KM"), 2000}});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Int(QStringLiteral("id")), 2);
  EXPECT_EQ(rows[1].String(QStringLiteral("BEZEICHNUNG")), QStringLiteral("Wagen 3"));
  EXPECT_TRUE(rows[0].IsNull(QStringLiteral("Bild")));
  EXPECT_THROW(rows[0].Value(QStringLiteral("Farbe")), Error);
  EXPECT_EQ(t.RecNo(), 2);
  EXPECT_THROW(connection_.Query(QStringLiteral("DELETE FROM neu")), Error);
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM neu")), 3);
}

TEST_F(ConnectionTest, MultiTableScriptIsAllOrNothing) {
  // The cascade of a delete, failing in its last step: nothing of it may remain.
  const QString cascade = QStringLiteral(
      "DELETE FROM wneu WHERE MID = :k; UPDATE neu SET dirty = true WHERE ID > :k; "
      "INSERT INTO neu (ID) VALUES (1)");
  EXPECT_THROW(connection_.Execute(cascade, {{QStringLiteral("k"), 2}}), Error);
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM wneu")), 1);
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM neu WHERE dirty = true")), 0);
  // The same without the failing step goes through completely.
  EXPECT_EQ(
      connection_.Execute(cascade.section(QLatin1Char(';'), 0, 1), {{QStringLiteral("k"), 2}}), 2);
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM wneu")), 0);
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM neu WHERE dirty = true")), 1);

  connection_.Begin({QStringLiteral("neu"), QStringLiteral("wneu")});
  connection_.Execute(QStringLiteral("DELETE FROM neu"));
  connection_.Rollback();
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM neu")), 3);
}

TEST_F(ConnectionTest, ParametersNeverChangeTheStatement) {
  const QString hostile = QStringLiteral("x'); DELETE FROM neu; --");
  connection_.Execute(QStringLiteral("UPDATE neu SET Bezeichnung = :v WHERE ID = 1"),
                      {{QStringLiteral("v"), hostile}});
  EXPECT_EQ(connection_.Query(QStringLiteral("SELECT Bezeichnung FROM neu WHERE ID = 1"))
                .at(0)
                .String(QStringLiteral("Bezeichnung")),
            hostile);
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM neu")), 3);
  EXPECT_THROW(connection_.Execute(QStringLiteral("UPDATE neu SET KM = :missing")), Error);
}

TEST_F(ConnectionTest, UpdateWithReplaceAndLengthCut) {
  connection_.Execute(
      QStringLiteral(
          "INSERT INTO allgemein (ds, Fenster) VALUES ('Wir verwenden keine Cookies. Ende', :f)"),
      {{QStringLiteral("f"), QString(150, QLatin1Char('a'))}});
  connection_.Execute(QStringLiteral("UPDATE \"allgemein\" SET \"ds\" = replace(\"ds\", 'Wir "
                                     "verwenden keine Cookies.', :neu)"),
                      {{QStringLiteral("neu"), QStringLiteral("Cookies nur für Geräte.")}});
  const Row r = connection_.Query(QStringLiteral("SELECT ds, Fenster FROM allgemein")).at(0);
  EXPECT_EQ(r.String(QStringLiteral("ds")), QStringLiteral("Cookies nur für Geräte. Ende"));
  EXPECT_EQ(r.String(QStringLiteral("Fenster")).size(), 100);  // CHAR(100)
}

TEST_F(ConnectionTest, AlterTableAddDropAndAlterColumnKeepData) {
  connection_.Execute(QStringLiteral("ALTER TABLE \"lay\" ADD COLUMN \"Neufeld\" CHAR(25)"));
  connection_.Execute(
      QStringLiteral("INSERT INTO lay (Neufeld, RandMenuObenDicke) VALUES ('wiederholen und noch "
                     "viel mehr Text', 3)"));
  EXPECT_EQ(connection_.Query(QStringLiteral("SELECT Neufeld FROM lay"))
                .at(0)
                .String(QStringLiteral("Neufeld"))
                .size(),
            25);
  connection_.Execute(QStringLiteral("ALTER TABLE \"lay\" ADD COLUMN \"Rund\" logical"));
  connection_.Execute(QStringLiteral("UPDATE \"lay\" SET \"Rund\" = true"));
  connection_.Execute(QStringLiteral("ALTER TABLE \"allgemein\" ADD COLUMN \"MP\" logical"));
  connection_.Execute(QStringLiteral("INSERT INTO allgemein (MP, Firma) VALUES (true, 'Firma')"));
  // Rename with a retype, in the form with two blanks.
  connection_.Execute(
      QStringLiteral("ALTER TABLE \"allgemein\" ALTER COLUMN  \"MP\" \"MPlakatFilm\" logical"));
  connection_.Execute(QStringLiteral(
      "ALTER TABLE \"lay\" ALTER COLUMN  \"RandMenuObenDicke\" \"RandMenuObenDicke\" CHAR(10)"));
  connection_.Execute(QStringLiteral("ALTER TABLE \"lay\" DROP \"FarbeTrenner\""));
  const Row a = connection_.Query(QStringLiteral("SELECT * FROM allgemein")).at(0);
  EXPECT_TRUE(a.Bool(QStringLiteral("MPlakatFilm")));
  EXPECT_FALSE(a.Has(QStringLiteral("MP")));
  EXPECT_EQ(a.String(QStringLiteral("Firma")), QStringLiteral("Firma"));
  const Row l = connection_.Query(QStringLiteral("SELECT * FROM lay")).at(0);
  EXPECT_EQ(l.Value(QStringLiteral("RandMenuObenDicke")).toString(), QStringLiteral("3"));
  EXPECT_TRUE(l.Bool(QStringLiteral("Rund")));
  EXPECT_FALSE(l.Has(QStringLiteral("FarbeTrenner")));
  // IDs survive a rebuild and new ones continue after them.
  connection_.Execute(QStringLiteral("ALTER TABLE neu ALTER COLUMN KM Laufleistung integer"));
  connection_.Execute(QStringLiteral("INSERT INTO neu (Bezeichnung) VALUES ('neu')"));
  EXPECT_EQ(Count(QStringLiteral("SELECT max(ID) FROM neu")), 4);
  EXPECT_EQ(Count(QStringLiteral("SELECT Laufleistung FROM neu WHERE ID = 2")), 2000);
  for (const char* bad : {"ALTER TABLE lay ADD COLUMN x foo", "ALTER TABLE lay DROP nichtda",
                          "ALTER TABLE lay RENAME TO x", "ALTER TABLE fehlt ADD COLUMN x integer"})
    EXPECT_THROW(connection_.Execute(QString::fromLatin1(bad)), Error) << bad;
}

// Values read one record at a time: by ID and by the engine's row number, the current value
// after a change, and still after the table was detached (more tables than the engine
// attaches at once) or changed its structure; a table held exclusively is refused.
TEST_F(ConnectionTest, ReadValueReadsOneRecordAtATime) {
  const QByteArray picture("\xff\xd8 Bild \0 mit Null", 19);
  connection_.Execute(QStringLiteral("UPDATE neu SET Bild = :b WHERE ID = 2"),
                      {{QStringLiteral("b"), picture}});
  const QString id = QStringLiteral("ID");
  EXPECT_EQ(connection_.ReadValue(QStringLiteral("neu"), QStringLiteral("Bild"), id, 2), picture);
  EXPECT_TRUE(
      connection_.ReadValue(QStringLiteral("NEU"), QStringLiteral("Bild"), id, 1).isEmpty());
  EXPECT_TRUE(
      connection_.ReadValue(QStringLiteral("neu"), QStringLiteral("Bild"), id, 99).isEmpty());
  EXPECT_EQ(connection_.ReadValue(QStringLiteral("wneu"), QStringLiteral("Bild-Pfad"),
                                  QStringLiteral("rowid"), 1),
            QByteArray("x.jpg"));
  connection_.Execute(QStringLiteral("UPDATE neu SET Bild = x'0102' WHERE ID = 2"));
  EXPECT_EQ(connection_.ReadValue(QStringLiteral("neu"), QStringLiteral("Bild"), id, 2),
            QByteArray("\x01\x02"));

  QStringList others;
  for (int i = 1; i <= 10; ++i) others << QStringLiteral("top%1").arg(i);
  CreateTables(others);
  for (const QString& t : others) connection_.Query(QStringLiteral("SELECT count(*) FROM ") + t);
  EXPECT_EQ(connection_.ReadValue(QStringLiteral("neu"), QStringLiteral("Bild"), id, 2),
            QByteArray("\x01\x02"));
  connection_.Execute(QStringLiteral("ALTER TABLE neu ADD COLUMN Neufeld CHAR(10)"));
  EXPECT_EQ(connection_.ReadValue(QStringLiteral("neu"), QStringLiteral("Bild"), id, 2),
            QByteArray("\x01\x02"));

  EXPECT_THROW(connection_.ReadValue(QStringLiteral("neu"), QStringLiteral("Fehlt"), id, 2), Error);
  EXPECT_THROW(connection_.ReadValue(QStringLiteral("top14"), QStringLiteral("Bild"), id, 1),
               Error);
  TableLock exclusive;
  ASSERT_TRUE(exclusive.TryLock(connection_.TablePath(QStringLiteral("neu")), true));
  try {
    connection_.ReadValue(QStringLiteral("neu"), QStringLiteral("Bild"), id, 2);
    ADD_FAILURE() << "gelesen trotz exklusiver Sperre";
  } catch (const Error& e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("exklusiv"))) << e.message().toStdString();
  }
}

TEST_F(ConnectionTest, PathChangesOnlyWhileDisconnected) {
  EXPECT_THROW(connection_.SetPath(QStringLiteral("/tmp")), Error);
  connection_.Disconnect();
  connection_.SetPath(dir_.path() + QStringLiteral("fehlt"));
  EXPECT_THROW(connection_.Connect(), Error);
  connection_.SetPath(dir_.path());
  connection_.Connect();
  Connection second(dir_.path());
  second.Connect();
  EXPECT_EQ(
      second.Query(QStringLiteral("SELECT count(*) AS n FROM neu")).at(0).Int(QStringLiteral("N")),
      3);
}

// The engine's English reaches the user only as a detail behind a German sentence, and the
// table's name is followed by one colon.
TEST(EngineTextTest, EngineFailuresAreSaidInGerman) {
  Database db;
  db.OpenMemory();
  const struct {
    const char* sql;
    const char* german;
  } cases[] = {
      {"SELECT * FROM neu",
       "Tabelle „neu“ (neu.adt): Die Tabelle fehlt in der Tabellendatei "
       "(no such table: neu)."},
      {"CREATE TABLE neu(a int); SELECT MPlakatFilmRadio FROM neu",
       "Tabelle „neu“ (neu.adt): Der Tabelle fehlt ein Feld"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    QString message;
    try {
      const QStringList parts = QString::fromUtf8(c.sql).split(QStringLiteral("; "));
      for (const QString& part : parts) {
        Statement st(db.handle(), part, TableError(QStringLiteral("neu"), QString()));
        st.Step();
      }
    } catch (const Error& e) {
      message = e.message();
    }
    EXPECT_TRUE(message.startsWith(QString::fromUtf8(c.german))) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral(": :")));
  }
}

TEST(GermanCollationTest, OrdersLikeAGermanDictionary) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  for (const Case& c :
       {Case{"Äpfel", "Apfel", 1}, Case{"Äpfel", "Bahn", -1}, Case{"Müller", "Mueller", 1},
        Case{"straße", "strasse", 1}, Case{"straße", "strasso", -1}, Case{"abc", "ABD", -1},
        Case{"Zebra", "öl", 1}, Case{"gleich", "gleich", 0}}) {
    const int r = CompareGerman(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b;
  }
}

TEST_F(ConnectionTest, SqlOrderUsesTheGermanCollation) {
  connection_.Execute(QStringLiteral("DELETE FROM neu"));
  for (const char* n : {"Zafira", "Ölwanne", "Astra", "Äpfel"})
    connection_.Execute(QStringLiteral("INSERT INTO neu (Bezeichnung) VALUES (:n)"),
                        {{QStringLiteral("n"), QString::fromUtf8(n)}});
  QStringList order;
  for (const Row& r :
       connection_.Query(QStringLiteral("SELECT Bezeichnung FROM neu ORDER BY Bezeichnung")))
    order << r.String(QStringLiteral("Bezeichnung"));
  EXPECT_EQ(order.join(QLatin1Char(',')), QString::fromUtf8("Äpfel,Astra,Ölwanne,Zafira"));
}

TEST(FilterExpressionTest, ParsesIntoParametersOrRejects) {
  const QStringList fields{QStringLiteral("kg"), QStringLiteral("typ"), QStringLiteral("MID"),
                           QStringLiteral("Org"), QStringLiteral("Bild-Pfad")};
  struct Good {
    const char* expression;
    const char* sql;
    int values;
  };
  for (const Good& g : {Good{"kg = 7", "\"kg\" = ?", 1}, Good{"typ <> 0", "\"typ\" <> ?", 1},
                        Good{"MID = 12", "\"MID\" = ?", 1},
                        Good{"KG = 7 and (Org = 'a''b' or not typ >= -1)",
                             "(\"kg\" = ? AND ((\"Org\" = ? OR (NOT \"typ\" >= ?))))", 3},
                        Good{"\"Bild-Pfad\" is not null", "\"Bild-Pfad\" IS NOT NULL", 0}}) {
    const FilterCondition c = ParseFilter(QString::fromLatin1(g.expression), fields);
    EXPECT_EQ(c.sql, QString::fromLatin1(g.sql)) << g.expression;
    EXPECT_EQ(c.values.size(), g.values) << g.expression;
  }
  EXPECT_EQ(ParseFilter(QStringLiteral("Org = 'x'' OR 1=1 --'"), fields).values.at(0).toString(),
            QStringLiteral("x' OR 1=1 --"));
  for (const char* bad : {"", "kg", "kg =", "kg = 7;", "kg = 7; DROP TABLE menu", "kg = (SELECT 1)",
                          "unbekannt = 1", "kg = 'offen", "kg = 7 OR", "1 = 1", "kg = typ",
                          "kg == 7", "kg = 7)", "kg = 12abc", "kg = x'00'"})
    EXPECT_THROW(ParseFilter(QString::fromLatin1(bad), fields), Error) << bad;
}

}  // namespace
}  // namespace karvista::store
