// Small things a dealer sees: the delete question, the parked colour of the list, the embed
// wizard's instructions, and forms that fit from 1024x700 up.
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>

#include "gui/dealer_fixture.h"
#include "gui/editor/embed_wizard_dialog.h"
#include "gui/editor/picture_panel.h"
#include "gui/toolkit/record_grid.h"
#include "gui/toolkit/record_list_model.h"

namespace karvista::gui {
namespace {

using RoughEdgesTest = DealerTest;

TEST_F(RoughEdgesTest, TheDeleteQuestionNamesTheRecord) {
  Add("TableGeb", {{"Hersteller", "Seat"}, {"Bezeichnung", "Leon 1.5 TSI FR"}});
  Open();
  editor_->ShowPage(17);
  interaction_.Queue(base::Button::kNo);
  Cmd(Command::kDelete)->trigger();
  ASSERT_EQ(interaction_.shown().size(), 1);
  EXPECT_EQ(interaction_.shown()[0].caption, QStringLiteral("Datensatz löschen"));
  EXPECT_EQ(interaction_.shown()[0].text,
            QStringLiteral("Soll der Datensatz „Seat Leon 1.5 TSI FR“ gelöscht werden?"));
  EXPECT_EQ(Count("geb"), 1);
}

TEST_F(RoughEdgesTest, TickingParkedRecoloursTheListRowAtOnce) {
  Add("TableGeb", {{"Hersteller", "Seat"}});
  Add("TableGeb", {{"Hersteller", "Opel"}});
  Open();
  editor_->ShowPage(17);
  Cmd(Command::kFirst)->trigger();
  RecordGrid* grid = On<RecordGrid>(17, "RecordGrid");
  auto* parked = On<QCheckBox>(17, "Geparkt");
  ASSERT_NE(parked, nullptr);
  const QModelIndex row = grid->model()->index(0, 0);
  EXPECT_FALSE(row.data(RecordListModel::kParkedRole).toBool());
  QTest::mouseClick(parked, Qt::LeftButton, {}, QPoint(8, parked->height() / 2));
  ASSERT_TRUE(parked->isChecked());
  EXPECT_EQ(T("TableGeb").state(), store::RecordSet::State::kEdit);  // not posted yet
  EXPECT_TRUE(row.data(RecordListModel::kParkedRole).toBool());
  EXPECT_EQ(grid->frame_colour(), QColor(128, 128, 128));
}

TEST_F(RoughEdgesTest, TheEmbedWizardsInstructionsArePlaceholders) {
  EmbedWizardDialog dialog(interaction_);
  dialog.SetKind(editor::EmbedKind::kYouTube);
  for (QLineEdit* field : {dialog.url_edit(), dialog.width_edit(), dialog.height_edit()}) {
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_FALSE(field->placeholderText().isEmpty());
  }
  EXPECT_EQ(dialog.url_edit()->placeholderText(),
            QStringLiteral("Bitte geben Sie hier die URL ein"));
  EXPECT_EQ(dialog.width_edit()->placeholderText(), QStringLiteral("Breite"));
  // Typed at once, without deleting anything first.
  dialog.show();
  dialog.url_edit()->setFocus();
  QTest::keyClicks(dialog.url_edit(), "https://youtu.be/abc");
  QTest::keyClicks(dialog.width_edit(), "560");
  QTest::keyClicks(dialog.height_edit(), "315");
  dialog.accept();
  EXPECT_EQ(dialog.marker(),
            QStringLiteral("{{YouTube,https://www.youtube.com/embed/abc,560,315}}"));
  dialog.SetKind(editor::EmbedKind::kScript);
  EXPECT_TRUE(dialog.script_edit()->toPlainText().isEmpty());
}

// Every label of a vehicle form shows its whole text, at the smallest size the program
// supports and on a large screen.
TEST_F(RoughEdgesTest, VehicleFormsFitFrom1024x700Up) {
  const QString consumption =
      QStringLiteral("kombiniert 4,8 l/100 km, innerorts 5,8 l/100 km, außerorts 4,2 l/100 km");
  Add("TableNeu", {{"Hersteller", "Seat"}, {"verbrauch", consumption}});
  Add("TableGeb",
      {{"Hersteller", "Seat"}, {"bez", "ges.MWSt nicht ausweisbar"}, {"verbrauch", consumption}});
  for (QSize size : {QSize(1024, 700), QSize(1920, 1080)}) {
    Open(size);
    window_->resize(size);
    QApplication::processEvents();
    for (int page : {16, 17}) {
      editor_->ShowPage(page);
      QApplication::processEvents();
      QWidget* form = editor_->page(page);
      for (QLabel* label : form->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty() || label->wordWrap()) continue;
        EXPECT_GE(label->width(), label->sizeHint().width())
            << size.width() << " " << page << " " << label->text().toStdString();
      }
      for (auto* combo : form->findChildren<QComboBox*>()) {
        if (!combo->isVisible()) continue;
        const QString longest = combo->currentText();
        EXPECT_GE(combo->width(), combo->fontMetrics().horizontalAdvance(longest) + 20)
            << size.width() << " " << page << " " << longest.toStdString();
      }
      for (auto* field : form->findChildren<QLineEdit*>()) {
        if (!field->isVisible()) continue;
        EXPECT_GE(field->width(), 60) << size.width() << " " << field->objectName().toStdString();
        // A stored text is shown whole.
        EXPECT_GE(field->width(), field->fontMetrics().horizontalAdvance(field->text()) + 10)
            << size.width() << " " << field->objectName().toStdString();
      }
      // The form does not reach under the picture panel.
      EXPECT_LE(form->mapTo(window_.get(), QPoint(form->width(), 0)).x(),
                editor_->picture_panel()->mapTo(window_.get(), QPoint(0, 0)).x() + 2);
    }
    editor_.reset();
  }
}

}  // namespace
}  // namespace karvista::gui
