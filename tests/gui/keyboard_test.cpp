// The editor by the keyboard alone: pages, records and the record commands.
#include <QListView>
#include <QTabBar>

#include "gui/dealer_fixture.h"
#include "gui/toolkit/record_grid.h"

namespace karvista::gui {
namespace {

class KeyboardTest : public DealerTest {
 protected:
  QTabWidget* Tabs() { return window_->editor_tabs(); }
  int CurrentPage() { return Tabs()->currentWidget()->property("pageNumber").toInt(); }
  int IndexOf(int page) { return Tabs()->indexOf(window_->EditorPage(page)); }
  QString Make() { return T("TableGeb").AsString("Hersteller"); }
};

TEST_F(KeyboardTest, CtrlTabSkipsPagesThatAreSwitchedOff) {
  Open();
  // "Garantien" (2) is off; "Unser Haus" (3) follows "Anfahrtsskizze" (1).
  Tabs()->setTabVisible(IndexOf(2), false);
  editor_->ShowPage(1);
  window_->EditorPage(1)->setFocus();
  Press(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(CurrentPage(), 3);
  EXPECT_TRUE(Tabs()->isTabVisible(Tabs()->currentIndex()));
  Press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(CurrentPage(), 1);
  // The arrows of the tab bar do the same.
  Tabs()->tabBar()->setFocus();
  Press(Qt::Key_Right);
  EXPECT_EQ(CurrentPage(), 3);
  Press(Qt::Key_Left);
  EXPECT_EQ(CurrentPage(), 1);

  // A page the dealer unticks in "Seiten" is passed at once.
  editor_->ShowPage(-3);
  int row = -1;
  for (int r = 0; r < editor_->menu_editor().row_count(); ++r)
    if (editor_->menu_editor().row(r).nr == 3) row = r;
  ASSERT_GE(row, 0);
  ASSERT_TRUE(editor_->menu_editor().SetActive(row, false));
  editor_->ShowPage(1);
  window_->EditorPage(1)->setFocus();
  Press(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_NE(CurrentPage(), 2);
  EXPECT_NE(CurrentPage(), 3);
  EXPECT_TRUE(Tabs()->isTabVisible(Tabs()->currentIndex()));
}

TEST_F(KeyboardTest, RecordCommandsHaveKeysNamedInTheirTooltips) {
  for (const char* make : {"VW", "Ford", "Opel"}) Add("TableGeb", {{"Hersteller", make}});
  Open();
  editor_->ShowPage(17);
  RecordGrid* grid = On<RecordGrid>(17, "RecordGrid");
  grid->list()->setFocus();
  Press(Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(Make(), "VW");
  Press(Qt::Key_PageDown, Qt::ControlModifier);
  EXPECT_EQ(Make(), "Ford");
  EXPECT_EQ(CurrentPage(), 17);  // the page stays
  Press(Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(Make(), "Opel");
  Press(Qt::Key_PageUp, Qt::ControlModifier);
  EXPECT_EQ(Make(), "Ford");

  // Strg+N, a make typed, Esc: nothing stored.
  Press(Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(T("TableGeb").state(), store::RecordSet::State::kInsert);
  QWidget* make = On<QWidget>(17, "Hersteller");
  make->setFocus();
  TypeText(make, "Seat");
  Press(Qt::Key_Escape);
  EXPECT_EQ(Count("geb"), 3);
  EXPECT_EQ(T("TableGeb").state(), store::RecordSet::State::kBrowse);
  // Strg+N, typed, Strg+Eingabe: posted.
  Press(Qt::Key_N, Qt::ControlModifier);
  make->setFocus();
  TypeText(make, "Seat");
  Press(Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(Count("geb"), 4);
  // Strg+Entf asks first; "Nein" keeps the record, "Ja" deletes it.
  grid->list()->setFocus();
  interaction_.Queue(base::Button::kNo);
  Press(Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(Count("geb"), 4);
  interaction_.Queue(base::Button::kYes);
  Press(Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(Count("geb"), 3);
  ASSERT_EQ(interaction_.shown().size(), 2);
  EXPECT_EQ(interaction_.shown()[0].kind, base::ScriptedInteraction::Kind::kQuestion);

  const struct {
    Command id;
    const char* tooltip;
  } tips[] = {
      {Command::kFirst, "Erster Datensatz (Strg+Pos1)"},
      {Command::kPrior, "Vorheriger Datensatz (Strg+Bild↑)"},
      {Command::kNext, "Nächster Datensatz (Strg+Bild↓)"},
      {Command::kLast, "Letzer Datensatz (Strg+Ende)"},
      {Command::kInsert, "Fügt einen neuen Datensatz ein (Strg+N)"},
      {Command::kDelete, "Datensatz löschen (Strg+Entf)"},
      {Command::kPost, "Änderungen Übernehmen (Strg+Eingabe)"},
      {Command::kCancel, "Abbrechen (Esc)"},
      {Command::kSave, "Speichern (Strg+S)"},
  };
  for (const auto& t : tips) EXPECT_EQ(Cmd(t.id)->toolTip(), QString::fromUtf8(t.tooltip));
}

}  // namespace
}  // namespace karvista::gui
