// The record commands, the record lists and the picture counts as a dealer uses them, with
// the mouse and the keyboard.
#include <QListView>
#include <QPushButton>
#include <QTreeView>

#include "gui/dealer_fixture.h"
#include "gui/editor/picture_panel.h"
#include "gui/toolkit/record_grid.h"

namespace karvista::gui {
namespace {

class RecordCommandsTest : public DealerTest {
 protected:
  RecordGrid* Grid(int page) { return On<RecordGrid>(page, "RecordGrid"); }
  void ClickRow(QAbstractItemView* view, int row) {
    const QRect r = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
    QApplication::processEvents();
  }
  QString Current(const char* table, const char* field) {
    return T(table).AsString(QString::fromLatin1(field));
  }
};

TEST_F(RecordCommandsTest, AnInsertedRecordLeftUntouchedIsNotStored) {
  Add("TableGeb", {{"Hersteller", "VW"}, {"Bezeichnung", "Passat"}});
  Add("TableGeb", {{"Hersteller", "Ford"}, {"Bezeichnung", "Focus"}});
  Open();
  editor_->ShowPage(17);
  Cmd(Command::kInsert)->trigger();
  ASSERT_EQ(T("TableGeb").state(), store::RecordSet::State::kInsert);
  ClickRow(Grid(17)->list(), 0);
  EXPECT_EQ(Current("TableGeb", "Hersteller"), QStringLiteral("VW"));
  // It held nothing but its defaults (the preset price note among them): not stored.
  EXPECT_EQ(Count("geb"), 2);
  // "Einfügen" twice leaves one new record, by the keyboard as well.
  Cmd(Command::kInsert)->trigger();
  Cmd(Command::kInsert)->trigger();
  Cmd(Command::kFirst)->trigger();
  EXPECT_EQ(Count("geb"), 2);
  // A vehicle with as little as a make stays.
  Cmd(Command::kInsert)->trigger();
  TypeInto(On<QLineEdit>(17, "Hersteller"), "Opel");
  ClickRow(Grid(17)->list(), 0);
  dm_->SweepEmptyRecords();
  EXPECT_EQ(Count("geb"), 3);
}

TEST_F(RecordCommandsTest, TheSweepTakesRecordsThatHoldOnlyTheirDefaults) {
  // Stored with their defaults only (as a run's pending posts or older releases leave them):
  // a vehicle with its price note, an info box with its link target -1, a top page with its
  // picture position.
  for (const char* table : {"geb", "tl", "top1"}) {
    T(table).Append();
    ASSERT_TRUE(T(table).Post()) << table;
  }
  Add("tl", {{"Header1", "Inspektion"}});
  Add("tl", {{"Ziel", 16}});  // a box that links to the new cars is the dealer's choice
  dm_->SweepEmptyRecords();
  EXPECT_EQ(Count("geb"), 0);
  EXPECT_EQ(Count("top1"), 0);
  EXPECT_EQ(Count("tl"), 2);
}

TEST_F(RecordCommandsTest, PictureCountsFollowEveryRecordChangeInsertIncluded) {
  Add("TableGeb", {{"Hersteller", "VW"}});
  const qint64 first = T("TableGeb").AsInteger("ID");
  Add("TableGeb", {{"Hersteller", "Ford"}});
  for (int i = 0; i < 2; ++i) {
    store::RecordSet& pictures = T("wgeb");
    pictures.Append();
    pictures.SetValue("MID", first);
    ASSERT_TRUE(pictures.Post());
  }
  Open();
  editor_->ShowPage(17);
  QPushButton* more = editor_->picture_panel()->button(PictureCommand::kPictures);
  Cmd(Command::kFirst)->trigger();
  EXPECT_EQ(more->text(), QStringLiteral("+Bilder (2)"));
  Cmd(Command::kInsert)->trigger();
  EXPECT_EQ(more->text(), QStringLiteral("+Bilder (0)"));
  Cmd(Command::kCancel)->trigger();
  EXPECT_EQ(more->text(), QStringLiteral("+Bilder (2)"));
  Cmd(Command::kNext)->trigger();
  EXPECT_EQ(more->text(), QStringLiteral("+Bilder (0)"));
  ClickRow(editor_->picture_panel()->quick_list()->view(), 0);
  EXPECT_EQ(more->text(), QStringLiteral("+Bilder (2)"));
}

TEST_F(RecordCommandsTest, ArrowKeysInTheQuickListAndTheRecordListMakeTheRecordCurrent) {
  for (const char* make : {"VW", "Ford", "Opel"}) Add("TableGeb", {{"Hersteller", make}});
  Open();
  editor_->ShowPage(17);
  Cmd(Command::kFirst)->trigger();
  QTreeView* quick = editor_->picture_panel()->quick_list()->view();
  ClickRow(quick, 0);
  ASSERT_TRUE(quick->hasFocus());
  Press(Qt::Key_Down);
  EXPECT_EQ(Current("TableGeb", "Hersteller"), QStringLiteral("Ford"));
  EXPECT_EQ(On<QLineEdit>(17, "Hersteller")->text(), QStringLiteral("Ford"));
  Press(Qt::Key_End);
  EXPECT_EQ(Current("TableGeb", "Hersteller"), QStringLiteral("Opel"));
  EXPECT_EQ(quick->currentIndex().row(), 2);

  // The record list above the form: reached with the keyboard, moved with the arrows.
  QListView* list = Grid(17)->list();
  EXPECT_NE(list->focusPolicy() & Qt::TabFocus, 0);
  list->setFocus(Qt::TabFocusReason);
  Press(Qt::Key_Up);
  EXPECT_EQ(Current("TableGeb", "Hersteller"), QStringLiteral("Ford"));
  Press(Qt::Key_Home);
  EXPECT_EQ(Current("TableGeb", "Hersteller"), QStringLiteral("VW"));
  EXPECT_EQ(quick->currentIndex().row(), 0);
  // Moving by the commands moves the lists' highlight along.
  Cmd(Command::kLast)->trigger();
  EXPECT_EQ(list->currentIndex().row(), 2);
  EXPECT_EQ(quick->currentIndex().row(), 2);
}

}  // namespace
}  // namespace karvista::gui
