#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <QTextDocument>
#include <QTreeView>

#include "gui/toolkit/data_source.h"
#include "gui/toolkit/db_controls.h"
#include "gui/toolkit/db_picture_view.h"
#include "gui/toolkit/db_rich_edit.h"
#include "gui/toolkit/record_grid.h"
#include "richtext/text_document_bridge.h"
#include "store/data_module_fixture.h"

namespace karvista::gui {
namespace {

using store::testing::DataModuleTest;

QByteArray Png(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::blue);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

class DataAwareTest : public DataModuleTest {
 protected:
  QString Stored(const char* sql) {
    return dm_->connection().Query(QString::fromUtf8(sql)).front().At(0).toString();
  }
};

TEST_F(DataAwareTest, LineEditIsLimitedToTheFieldAndPostedByMoving) {
  Add("TableTop1", {{"Titel", "Erstes"}});
  Add("TableTop1", {{"Titel", "Zweites"}});
  DataSource source(T("TableTop1"), interaction_);
  source.First();
  DBLineEdit title;
  title.Bind(&source, "Titel");
  DBLineEdit footer;
  footer.Bind(&source, "Footer");
  EXPECT_EQ(title.text(), "Erstes");
  EXPECT_EQ(title.maxLength(), 255);
  DBLineEdit fenster;
  DataSource general(T("TableAllgemein"), interaction_);
  fenster.Bind(&general, "T1");
  EXPECT_EQ(fenster.maxLength(), 30);

  title.selectAll();
  QTest::keyClicks(&title, "Neu");
  EXPECT_TRUE(source.editing());
  EXPECT_EQ(Stored("SELECT Titel FROM top1 ORDER BY ID LIMIT 1"), "Erstes");
  ASSERT_TRUE(source.Next());  // moving posts
  EXPECT_EQ(Stored("SELECT Titel FROM top1 ORDER BY ID LIMIT 1"), "Neu");
  EXPECT_EQ(title.text(), "Zweites");
}

TEST_F(DataAwareTest, CheckBoxPickListNumberAndMemoWriteTheirFields) {
  DataSource source(T("TableGeb"), interaction_);
  ASSERT_TRUE(source.Insert());
  DBCheckBox parked("geparkt");
  parked.Bind(&source, "Geparkt");
  DBComboBox vat({"gemäß § 25a USTG", "ges. MWSt ausweisbar"});
  vat.Bind(&source, "bez");
  DBNumberEdit km;
  km.Bind(&source, "KM");
  DBMemo note;
  note.Bind(&source, "preiszusatz");
  EXPECT_EQ(vat.currentText(), "gemäß § 25a USTG");  // the new record's default
  EXPECT_TRUE(note.toPlainText().startsWith("Zzgl. evtl. Frachtkosten"));

  parked.adjustSize();
  QTest::mouseClick(&parked, Qt::LeftButton);
  EXPECT_TRUE(parked.isChecked());
  EXPECT_TRUE(source.Bool("Geparkt"));
  vat.setCurrentIndex(1);
  Q_EMIT vat.activated(1);
  QTest::keyClicks(&km, "12.500");  // German thousands point
  note.clear();
  QTest::keyClicks(&note, "Zeile 1");
  ASSERT_TRUE(source.Post());
  EXPECT_EQ(Stored("SELECT Geparkt FROM geb"), "1");
  EXPECT_EQ(Stored("SELECT bez FROM geb"), "ges. MWSt ausweisbar");
  EXPECT_EQ(Stored("SELECT KM FROM geb"), "12500");
  EXPECT_EQ(Stored("SELECT preiszusatz FROM geb"), "Zeile 1");
  km.selectAll();
  QTest::keyClick(&km, Qt::Key_Backspace);
  ASSERT_TRUE(source.Post());
  EXPECT_TRUE(dm_->connection().Query("SELECT KM FROM geb").front().IsNull("KM"));
}

TEST_F(DataAwareTest, AnOddStoredValueIsShownAndNotChanged) {
  Add("TableGeb", {{"bez", "alter Text"}});
  DataSource source(T("TableGeb"), interaction_);
  source.First();
  DBComboBox vat({"gemäß § 25a USTG"});
  vat.Bind(&source, "bez");
  EXPECT_EQ(vat.currentText(), "alter Text");
  EXPECT_FALSE(source.editing());
}

// An older branch stored the privacy statement as RTF: the plain memo shows its text, leaves
// the record alone while nobody types, and the first edit stores plain text.
TEST_F(DataAwareTest, PlainMemoShowsStoredRtfAsTextAndStoresPlainTextOnEdit) {
  dm_->connection().Execute(QStringLiteral(
      "UPDATE allgemein SET ds = '{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}"
      "\\f0 Verantwortlich ist\\par das Autohaus.\\par }'"));
  T("TableAllgemein").Refresh();
  DataSource source(T("TableAllgemein"), interaction_);
  source.First();
  DBMemo privacy;
  privacy.Bind(&source, "ds");
  EXPECT_EQ(privacy.toPlainText(), "Verantwortlich ist\ndas Autohaus.");
  EXPECT_FALSE(source.editing());
  EXPECT_TRUE(Stored("SELECT ds FROM allgemein").startsWith("{\\rtf1"));

  privacy.moveCursor(QTextCursor::End);
  QTest::keyClicks(&privacy, " Danke.");
  ASSERT_TRUE(source.Post());
  const QString stored = Stored("SELECT ds FROM allgemein");
  EXPECT_FALSE(stored.contains("\\rtf")) << stored.toStdString();
  EXPECT_TRUE(stored.startsWith("Verantwortlich ist")) << stored.toStdString();
  EXPECT_TRUE(stored.endsWith("das Autohaus. Danke.")) << stored.toStdString();
}

TEST_F(DataAwareTest, ReadOnlySourceRefusesEdits) {
  Add("TableGeb", {{"Bezeichnung", "Golf"}});
  DataSource source(T("TableGeb"), interaction_);
  source.First();
  source.SetReadOnly(true);
  DBLineEdit name;
  name.Bind(&source, "Bezeichnung");
  source.NotifyChanged();
  EXPECT_TRUE(name.isReadOnly());
  EXPECT_FALSE(source.SetValue("Bezeichnung", "Polo"));
  EXPECT_FALSE(source.editing());
}

TEST_F(DataAwareTest, RichEditStoresRtfPastesPlainTextAndFlushesBeforeMoving) {
  Add("TableTop1", {{"Titel", "A"}, {"Text", "Erster Text"}});
  Add("TableTop1", {{"Titel", "B"}});
  DataSource source(T("TableTop1"), interaction_);
  source.First();
  DBRichEdit text;
  text.Bind(&source, "Text");
  EXPECT_EQ(text.toPlainText(), "Erster Text");

  auto* mime = new QMimeData;
  mime->setHtml("<b>fett</b> und <img src='x.png'>");
  mime->setText("eingefügt");
  QApplication::clipboard()->setMimeData(mime);
  text.moveCursor(QTextCursor::End);
  text.paste();
  EXPECT_EQ(text.toPlainText(), "Erster Texteingefügt");
  EXPECT_FALSE(text.document()->toHtml().contains("<b>"));
  EXPECT_TRUE(text.pending());
  EXPECT_TRUE(source.editing());

  ASSERT_TRUE(source.Next());
  const QString stored = Stored("SELECT Text FROM top1 ORDER BY ID LIMIT 1");
  EXPECT_TRUE(stored.startsWith("{\\rtf1"));
  QTextDocument back;
  richtext::LoadStoredText(stored, &back);
  EXPECT_EQ(back.toPlainText(), "Erster Texteingefügt");
  EXPECT_EQ(text.toPlainText(), "");
}

TEST_F(DataAwareTest, MarkersAreOneProtectedItem) {
  Add("TableTop1", {{"Titel", "A"}});
  DataSource source(T("TableTop1"), interaction_);
  source.First();
  DBRichEdit text;
  text.Bind(&source, "Text");
  QTest::keyClicks(&text, "Vor ");
  text.InsertMarker("{{Mail,a@b.de,Mail}}");
  EXPECT_EQ(text.toPlainText(), "Vor {{Mail,a@b.de,Mail}}");
  QTest::keyClick(&text, Qt::Key_Backspace);  // takes the whole marker
  EXPECT_EQ(text.toPlainText(), "Vor ");
}

TEST_F(DataAwareTest, PictureViewFitsThePictureAndShowsItsSize) {
  Add("TableTeam", {{"Name", "Anna"}, {"Bild", Png(400, 200)}, {"Breite", 400}, {"Hoehe", 200}});
  Add("TableTeam", {{"Name", "Bernd"}});
  DataSource source(T("TableTeam"), interaction_);
  source.First();
  DBPictureView view;
  view.resize(220, 200);
  view.Bind(&source);
  EXPECT_EQ(view.picture_size(), QSize(400, 200));
  EXPECT_EQ(view.size_text(), "400 x 200");
  const QLabel* shown = view.findChild<QLabel*>("PictureView");
  ASSERT_NE(shown, nullptr);
  EXPECT_LE(shown->pixmap().width(), shown->width());
  source.Next();
  EXPECT_TRUE(view.picture_size().isEmpty());
  EXPECT_EQ(view.size_text(), "0 x 0");
}

TEST_F(DataAwareTest, GridFramesTheCurrentRecordRedOrGreyWhenParked) {
  Add("TableHome", {{"Titel2", "Willkommen"}});
  Add("TableHome", {{"Titel2", "Winterreifen"}, {"Geparkt", true}});
  DataSource source(T("TableHome"), interaction_);
  source.First();
  RecordGrid grid;
  grid.Bind(&source, {"Titel2"});
  auto* form = new QWidget;
  auto* parked = new DBCheckBox("geparkt", form);
  parked->Bind(&source, "Geparkt");
  grid.SetForm(form);
  QAbstractItemModelTester tester(grid.model(),
                                  QAbstractItemModelTester::FailureReportingMode::Fatal);
  EXPECT_EQ(grid.model()->rowCount(), 2);
  EXPECT_EQ(grid.frame_colour(), QColor(255, 0, 0));
  source.Next();
  EXPECT_EQ(grid.frame_colour(), QColor(128, 128, 128));
  EXPECT_EQ(grid.model()->current_row(), 1);
  QTest::mouseClick(parked, Qt::LeftButton);  // recolours at once
  EXPECT_EQ(grid.frame_colour(), QColor(255, 0, 0));
  grid.SetNeutral(true);
  EXPECT_EQ(grid.frame_colour(), grid.palette().color(QPalette::Window));

  // A click on a card makes its record current, posting the edit.
  grid.resize(400, 400);
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  const QRect first = grid.list()->visualRect(grid.model()->index(0, 0));
  QTest::mouseClick(grid.list()->viewport(), Qt::LeftButton, {}, first.center());
  EXPECT_EQ(source.RecNo(), 1);
  EXPECT_EQ(Stored("SELECT Geparkt FROM home ORDER BY ID DESC LIMIT 1"), "0");
  source.Insert();
  source.Post();
  EXPECT_EQ(grid.model()->rowCount(), 3);
}

TEST_F(DataAwareTest, QuickListListsByItsColumnsOrShowsOnlyACaption) {
  Add("TableNeu", {{"Hersteller", "VW"}, {"Bezeichnung", "Golf"}});
  Add("TableNeu", {{"Hersteller", "Opel"}, {"Bezeichnung", "Corsa"}});
  DataSource source(T("TableNeu"), interaction_);
  source.First();
  QuickList quick;
  quick.Bind(&source, {"Hersteller", "Bezeichnung"}, {"Hersteller", "Bezeichnung"});
  QAbstractItemModelTester tester(quick.model(),
                                  QAbstractItemModelTester::FailureReportingMode::Fatal);
  EXPECT_EQ(quick.titles(), (QStringList{"Hersteller", "Bezeichnung"}));
  EXPECT_EQ(quick.model()->index(1, 1).data().toString(), "Corsa");
  EXPECT_TRUE(quick.view()->isEnabled());
  quick.resize(300, 300);
  quick.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&quick));
  QTest::mouseClick(quick.view()->viewport(), Qt::LeftButton, {},
                    quick.view()->visualRect(quick.model()->index(1, 0)).center());
  EXPECT_EQ(source.RecNo(), 2);

  quick.ShowCaptionOnly("Grundeinstellungen");
  EXPECT_EQ(quick.model()->rowCount(), 0);
  EXPECT_FALSE(quick.view()->isEnabled());
  EXPECT_EQ(quick.titles(), QStringList{"Grundeinstellungen"});
}

// The list keeps its rows while the cursor only moves, but shows every stored change: an
// edit posted through the table and a write through another connection to the file.
TEST_F(DataAwareTest, QuickListMarksTheMovedRecordAndShowsEveryStoredChange) {
  Add("TableNeu", {{"Hersteller", "VW"}, {"Bezeichnung", "Golf"}});
  Add("TableNeu", {{"Hersteller", "Opel"}, {"Bezeichnung", "Corsa"}});
  Add("TableNeu", {{"Hersteller", "Ford"}, {"Bezeichnung", "Fiesta"}});
  DataSource source(T("TableNeu"), interaction_);
  source.First();
  QuickList quick;
  quick.Bind(&source, {"Hersteller", "Bezeichnung"}, {"Hersteller", "Bezeichnung"});
  QAbstractItemModelTester tester(quick.model(),
                                  QAbstractItemModelTester::FailureReportingMode::Fatal);
  auto current = [&](int row) {
    return quick.model()->index(row, 0).data(RecordListModel::kCurrentRole).toBool();
  };
  auto text = [&](int row) { return quick.model()->index(row, 1).data().toString(); };
  source.Next();
  EXPECT_FALSE(current(0));
  EXPECT_TRUE(current(1));
  EXPECT_EQ(quick.view()->currentIndex().row(), 1);

  ASSERT_TRUE(source.SetValue("Bezeichnung", "Astra"));
  source.Next();  // posts the edit
  EXPECT_EQ(text(1), "Astra");
  EXPECT_TRUE(current(2));

  dm_->connection().Execute(
      QStringLiteral("UPDATE neu SET Bezeichnung = 'Polo' WHERE Hersteller = 'VW'"));
  source.First();
  EXPECT_EQ(text(0), "Polo");
  EXPECT_TRUE(current(0));
  EXPECT_FALSE(current(2));

  dm_->connection().Execute(QStringLiteral("DELETE FROM neu WHERE Hersteller = 'Ford'"));
  source.Next();
  EXPECT_EQ(quick.model()->rowCount(), 2);
}

TEST_F(DataAwareTest, DeleteAsksFirst) {
  Add("TableTeam", {{"Name", "Anna"}});
  DataSource source(T("TableTeam"), interaction_);
  source.First();
  interaction_.Queue(base::Button::kNo);
  EXPECT_FALSE(source.Delete());
  interaction_.Queue(base::Button::kYes);
  EXPECT_TRUE(source.Delete());
  EXPECT_EQ(Count("SELECT COUNT(*) FROM team"), 0);
  EXPECT_EQ(interaction_.shown().back().text, "Soll der aktuelle Datensatz gelöscht werden?");
}

}  // namespace
}  // namespace karvista::gui
