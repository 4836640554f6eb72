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

}  // namespace
}  // namespace karvista::gui
