#include "editor/record_mover.h"

#include <gtest/gtest.h>

#include "store/data_module_fixture.h"

namespace karvista::editor {
namespace {

using store::testing::DataModuleTest;

class RecordMoverTest : public DataModuleTest {
 protected:
  // Three entries on free page 1; entries 1 and 2 own pictures and files.
  void SetUp() override {
    DataModuleTest::SetUp();
    Add("TableTop1", {{"Titel", "Erstes"},
                      {"Text", "Text eins"},
                      {"Footer", "Fuss eins"},
                      {"Bild", QByteArray("PIC1")},
                      {"Breite", 10}});
    Add("TableTop1", {{"Titel", "Zweites"}, {"Text", "Text zwei"}, {"Breite", 20}});
    Add("TableTop1", {{"Titel", "Drittes"}});
    ids_ = Ids();
    for (int i = 0; i < 2; ++i) {
      T("TableTop1").SetRecNo(i + 1);
      Add("TablewBTop1", {{"Bild-Pfad", QStringLiteral("w%1.jpg").arg(i + 1)}});
      Add("TablewDTop1", {{"Datei-Pfad", QStringLiteral("d%1.pdf").arg(i + 1)}});
    }
    dm_->ClearAllDirty();
    T("TableTop1").Refresh();
  }

  QList<qint64> Ids() {
    QList<qint64> ids;
    for (const auto& row : dm_->connection().Query("SELECT ID FROM top1 ORDER BY ID"))
      ids << row.Int("ID");
    return ids;
  }
  QString Field(qint64 id, const char* field) {
    return dm_->connection()
        .Query(QStringLiteral("SELECT \"%1\" AS f FROM top1 WHERE ID = %2")
                   .arg(QString::fromLatin1(field))
                   .arg(id))
        .front()
        .String("f");
  }
  // "path:dirty" of the detail rows of a master.
  QStringList Details(const char* table, const char* path, qint64 mid) {
    QStringList out;
    for (const auto& row :
         dm_->connection().Query(QStringLiteral("SELECT \"%1\" AS p, dirty FROM %2 WHERE MID = %3")
                                     .arg(QString::fromLatin1(path), QString::fromLatin1(table))
                                     .arg(mid)))
      out << row.String("p") + (row.Bool("dirty") ? ":dirty" : ":clean");
    return out;
  }

  QList<qint64> ids_;
};

TEST_F(RecordMoverTest, UpSwapsContentKeepsKeysAndRepointsDetailsInOneGo) {
  store::RecordSet& top = T("TableTop1");
  top.SetRecNo(2);
  ASSERT_TRUE(MoveRecord(top, MoveDirection::kUp, {"wtop1", "dtop1"}));

  EXPECT_EQ(Ids(), ids_);
  EXPECT_EQ(Field(ids_[0], "Titel"), "Zweites");
  EXPECT_EQ(Field(ids_[0], "Text"), "Text zwei");
  EXPECT_EQ(Field(ids_[1], "Titel"), "Erstes");
  EXPECT_EQ(Field(ids_[1], "Footer"), "Fuss eins");
  // A field empty in one record is empty in the other afterwards; the picture travels.
  EXPECT_EQ(Field(ids_[0], "Footer"), "");
  EXPECT_EQ(dm_->connection()
                .Query(QStringLiteral("SELECT Bild FROM top1 WHERE ID = %1").arg(ids_[1]))
                .front()
                .Bytes("Bild"),
            QByteArray("PIC1"));
  EXPECT_TRUE(dm_->connection()
                  .Query(QStringLiteral("SELECT Bild FROM top1 WHERE ID = %1").arg(ids_[0]))
                  .front()
                  .IsNull("Bild"));
  EXPECT_EQ(Details("wtop1", "Bild-Pfad", ids_[0]), QStringList{"w2.jpg:dirty"});
  EXPECT_EQ(Details("wtop1", "Bild-Pfad", ids_[1]), QStringList{"w1.jpg:dirty"});
  EXPECT_EQ(Details("dtop1", "Datei-Pfad", ids_[0]), QStringList{"d2.pdf:dirty"});
  EXPECT_EQ(Details("dtop1", "Datei-Pfad", ids_[1]), QStringList{"d1.pdf:dirty"});
  EXPECT_EQ(Details("wtop1", "Bild-Pfad", 0), QStringList{});
  // Both records changed, so both are uploaded again; the third one is untouched.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM top1 WHERE dirty"), 2);
  // The moved content stays current, with its pictures.
  EXPECT_EQ(top.RecNo(), 1);
  EXPECT_EQ(top.AsString("Titel"), "Zweites");
  EXPECT_EQ(T("TablewBTop1").RecordCount(), 1);
  EXPECT_EQ(T("TablewBTop1").AsString("Bild-Pfad"), "w2.jpg");
}

TEST_F(RecordMoverTest, DownIsTheMirrorAndPostsAPendingEdit) {
  store::RecordSet& top = T("TableTop1");
  top.SetRecNo(2);
  top.Edit();
  top.SetValue("Titel", "Zweites neu");
  ASSERT_TRUE(MoveRecord(top, MoveDirection::kDown, {"wtop1", "dtop1"}));
  EXPECT_EQ(Field(ids_[2], "Titel"), "Zweites neu");
  EXPECT_EQ(Field(ids_[1], "Titel"), "Drittes");
  EXPECT_EQ(Details("wtop1", "Bild-Pfad", ids_[2]), QStringList{"w2.jpg:dirty"});
  EXPECT_EQ(Details("wtop1", "Bild-Pfad", ids_[1]), QStringList{});
  EXPECT_EQ(top.RecNo(), 3);
}

TEST_F(RecordMoverTest, FirstUpAndLastDownChangeNothing) {
  store::RecordSet& top = T("TableTop1");
  top.First();
  EXPECT_FALSE(MoveRecord(top, MoveDirection::kUp, {"wtop1", "dtop1"}));
  top.Last();
  EXPECT_FALSE(MoveRecord(top, MoveDirection::kDown, {"wtop1", "dtop1"}));
  EXPECT_EQ(Field(ids_[0], "Titel"), "Erstes");
  EXPECT_EQ(Field(ids_[2], "Titel"), "Drittes");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM wtop1 WHERE dirty"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM top1 WHERE dirty"), 0);
}

TEST_F(RecordMoverTest, AFailingStatementLeavesEveryTableAsItWas) {
  store::RecordSet& top = T("TableTop1");
  top.SetRecNo(2);
  EXPECT_THROW(MoveRecord(top, MoveDirection::kUp, {"wtop1", "keinetabelle"}), Error);
  EXPECT_EQ(Field(ids_[0], "Titel"), "Erstes");
  EXPECT_EQ(Field(ids_[1], "Titel"), "Zweites");
  EXPECT_EQ(Details("wtop1", "Bild-Pfad", ids_[0]), QStringList{"w1.jpg:clean"});
  EXPECT_FALSE(dm_->connection().InTransaction());
}

TEST(ReassignPictures, BuildsTheThreeStatementsThroughMidZero) {
  EXPECT_EQ(ReassignPicturesStatements("wneu", 7, 5),
            (QStringList{"UPDATE wneu SET MID = 0 WHERE MID = 7",
                         "UPDATE wneu SET MID = 7, dirty=true WHERE MID = 5",
                         "UPDATE wneu SET MID = 5, dirty=true WHERE MID = 0"}));
}

}  // namespace
}  // namespace karvista::editor
