#include "pictures/picture_list.h"

#include <gtest/gtest.h>

#include "picture_fixture.h"
#include "pictures/picture_groups.h"
#include "store/connection.h"

namespace karvista::pictures {
namespace {

using testing::Fixture;

TEST(PictureGroupsTest, NumbersFollowThePageGroups) {
  const struct {
    int number;
    const char* pictures;
    const char* page;
  } expected[] = {{0, "wneu", "neu"},   {1, "wgeb", "geb"},      {2, "wjahr", "jahr"},
                  {3, "wtz", "tz"},     {4, "wnz", "nz"},        {5, "wuf", "uf"},
                  {6, "wtop1", "top1"}, {19, "wtop14", "top14"}, {20, "wtops1", "tops1"},
                  {21, "wbg1", "bg1"},  {22, "whome", "home"}};
  EXPECT_EQ(PictureGroups().size(), 23u);
  for (const auto& e : expected) {
    const PictureGroup* g = FindPictureGroup(e.number);
    ASSERT_NE(g, nullptr) << e.number;
    EXPECT_EQ(g->picture_table, QString::fromLatin1(e.pictures));
    EXPECT_EQ(g->page_table, QString::fromLatin1(e.page));
  }
  EXPECT_EQ(FindPictureGroup(23), nullptr);
}

class PictureListTest : public testing::PictureTest {
 protected:
  // A used car with three pictures a, b, c (a car of its own before it, with one picture,
  // so that the exchange shows it stays within one record).
  void ThreePictures() {
    store::RecordSet& other = Car();
    AddPicture("anderes.jpg", 10);
    Car();
    (void)other;
    for (const char* p : {"a.jpg", "b.jpg", "c.jpg"}) AddPicture(p, 20);
    dm_->connection().Execute(QStringLiteral("UPDATE wgeb SET dirty = 0"));
    T("TablewGeb").Refresh();
  }
  void AddPicture(const char* path, int width) {
    store::RecordSet& w = T("TablewGeb");
    w.Append();
    w.SetBytes(QStringLiteral("Bild"),
               imaging::Image::Blank(width, 10, Qt::red).Encode(imaging::ImageFormat::kJpeg));
    w.SetValue(QStringLiteral("Bild-Pfad"), QString::fromLatin1(path));
    w.SetValue(QStringLiteral("Breite"), width);
    w.SetValue(QStringLiteral("Hoehe"), 10);
    ASSERT_TRUE(w.Post());
  }
  QStringList Paths(const PictureList& list) {
    QStringList out;
    for (const auto& e : list.Entries()) out << e.path;
    return out;
  }
};

TEST_F(PictureListTest, UpAndDownExchangeTheContentsOfTwoPicturesOfOneRecord) {
  ThreePictures();
  PictureList list(*dm_, 1);
  store::RecordSet& w = list.pictures();
  EXPECT_EQ(Paths(list), (QStringList{"a.jpg", "b.jpg", "c.jpg"}));
  w.Last();
  EXPECT_TRUE(list.CanMoveUp());
  EXPECT_FALSE(list.CanMoveDown());
  ASSERT_TRUE(list.MoveUp());
  EXPECT_EQ(Paths(list), (QStringList{"a.jpg", "c.jpg", "b.jpg"}));
  // The moved picture stays current, with its own bytes and size.
  EXPECT_EQ(w.AsString(QStringLiteral("Bild-Pfad")), "c.jpg");
  EXPECT_EQ(list.current_row(), 1);
  EXPECT_EQ(imaging::Image::Decode(w.AsBytes(QStringLiteral("Bild"))).width(), 20);
  EXPECT_EQ(dm_->connection()
                .Query(QStringLiteral("SELECT COUNT(*) AS n FROM wgeb WHERE dirty = 1"))
                .front()
                .Int(QStringLiteral("n")),
            2);
  ASSERT_TRUE(list.MoveUp());
  EXPECT_EQ(Paths(list), (QStringList{"c.jpg", "a.jpg", "b.jpg"}));
  EXPECT_FALSE(list.CanMoveUp());
  EXPECT_FALSE(list.MoveUp());
  ASSERT_TRUE(list.MoveDown());
  EXPECT_EQ(Paths(list), (QStringList{"a.jpg", "c.jpg", "b.jpg"}));
  // The other car's picture stayed where it was.
  EXPECT_EQ(dm_->connection()
                .Query(QStringLiteral("SELECT \"Bild-Pfad\" AS p FROM wgeb WHERE MID = 1"))
                .front()
                .String(QStringLiteral("p")),
            "anderes.jpg");
  EXPECT_EQ(list.ButtonCaption(), "+Bilder (3)");
}

TEST_F(PictureListTest, OnePictureCannotMove) {
  Car();
  AddPicture("a.jpg", 20);
  PictureList list(*dm_, 1);
  EXPECT_FALSE(list.CanMoveUp());
  EXPECT_FALSE(list.CanMoveDown());
  EXPECT_EQ(list.ButtonCaption(), "+Bilder (1)");
}

TEST_F(PictureListTest, SeveralFilesLoadInOneGoWithOneSizeQuestion) {
  Car();
  PictureList list(*dm_, 1);
  base::RecordingProgress progress;
  const QStringList files{Fixture("photo_1600x1200.jpg"), Fixture("mislabelled.jpg"),
                          Fixture("Bild.JPG"), Fixture("wide_3000x400.png"),
                          Fixture("drawing.bmp")};
  ui_.Queue(1);  // the format of drawing.bmp: GIF
  ui_.Queue(0);  // "Ja, für alle übernehmen"
  EXPECT_EQ(ops_->LadeBilder(list.pictures(), files, 800, 0, progress), 4);
  EXPECT_FALSE(ui_.answers_left());
  ASSERT_EQ(ui_.shown().size(), 3);
  EXPECT_EQ(ui_.shown()[1].text,
            "2 von 4 gewählten Bildern sind größer als empfohlen. Es wird empfohlen, an dieser "
            "Stelle nur Bilder mit einer maximalen Breite von 800 Pixeln einzusetzen. Sollen diese "
            "Bilder automatisch konvertiert werden?");
  EXPECT_TRUE(ui_.shown()[2].text.startsWith("Diese Dateien wurden nicht geladen:\r\n"));
  EXPECT_TRUE(ui_.shown()[2].text.contains("mislabelled.jpg"));
  QStringList names;
  for (const auto& e : list.Entries())
    names << e.path.section('/', -1) + QStringLiteral(" %1x%2").arg(e.width).arg(e.height);
  EXPECT_EQ(names, (QStringList{"photo_1600x1200.jpg 800x600", "bild.jpg 40x30",
                                "wide_3000x400.png 800x107", "drawing.gif 80x60"}));
  EXPECT_EQ(progress.maximum(), 4);
  EXPECT_EQ(progress.position(), 4);
  EXPECT_EQ(list.ButtonCaption(), "+Bilder (4)");
}

TEST_F(PictureListTest, PicturesForAnEmptyPageTableGetAPageRecordFirst) {
  PictureList list(*dm_, 22);  // the start page, no record yet
  base::RecordingProgress progress;
  EXPECT_EQ(ops_->LadeBilder(list.pictures(), {Fixture("Bild.JPG")}, 800, 0, progress), 1);
  EXPECT_EQ(list.page().RecordCount(), 1);
  EXPECT_EQ(list.count(), 1);
  EXPECT_EQ(list.Entries().front().path, Fixture("bild.jpg"));
}

}  // namespace
}  // namespace karvista::pictures
