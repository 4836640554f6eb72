#include "gui/editor/page_editor.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

#include "app/shell_lifecycle.h"
#include "app/startup.h"
#include "base/ini_file.h"
#include "base/paths.h"
#include "gui/app/composition_root.h"
#include "gui/app/main_window.h"
#include "gui/editor/embed_wizard_dialog.h"
#include "gui/editor/info_box_page.h"
#include "gui/editor/link_assistant_dialog.h"
#include "gui/editor/menu_page.h"
#include "gui/editor/page_widgets.h"
#include "gui/editor/picture_panel.h"
#include "gui/editor/vehicle_page.h"
#include "gui/toolkit/db_rich_edit.h"
#include "store/branch_registry.h"
#include "store/connection.h"
#include "store/site_data_module.h"
#include "support/temp_dir.h"

namespace karvista::gui {
namespace {

using base::ScriptedInteraction;

// The main window with the data module of one branch and the page editor in it.
class PageEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base::SetProgramDirectory(dir_.path());
    dir_.Write("Qel.dat", "[Allgemein]\nVersionTip=3090\n");
    dir_.Write("ablink.dat",
               "[General]\nCount=21\n[Name]\n3=Autobörse Nord\n19=Eigene Seite\n"
               "20=Spritrechner\n21=Adresse\n");
    lifecycle_ =
        std::make_unique<app::ShellLifecycle>(app::ParseStartupArguments({}), interaction_);
    window_ = std::make_unique<MainWindow>(*lifecycle_);
    store::CreateFirstBranch(lifecycle_->settings(), dir_.path(), "10001HAUPTSITZ001", "Hauptsitz",
                             interaction_);
    store::SiteDataModule::Options o;
    o.program_directory = dir_.path();
    o.interaction = &interaction_;
    dm_ = std::make_unique<store::SiteDataModule>(lifecycle_->settings(), o);
    hooks_ = std::make_unique<app::SiteDataModuleHooks>(*dm_);
    window_->SetDataModule(hooks_.get());
  }
  void TearDown() override {
    editor_.reset();
    window_->SetDataModule(nullptr);
    hooks_.reset();
    dm_.reset();
    window_.reset();
  }

  void Open() {
    editor_ = std::make_unique<PageEditor>(*window_, *dm_, interaction_);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    QApplication::processEvents();
  }
  store::RecordSet& T(const char* name) { return dm_->Table(QString::fromLatin1(name)); }
  void Add(const char* table, const QVariantMap& values) {
    store::RecordSet& s = T(table);
    s.Append();
    for (auto it = values.begin(); it != values.end(); ++it) s.SetValue(it.key(), it.value());
    ASSERT_TRUE(s.Post());
  }
  QString Query(const QString& sql) {
    return dm_->connection().Query(sql).front().At(0).toString();
  }
  QAction* Cmd(Command id) { return window_->command(id); }
  template <class W>
  W* On(int page, const char* name) {
    return editor_->page(page)->findChild<W*>(QString::fromLatin1(name));
  }
  int TabIndex(int page) { return window_->editor_tabs()->indexOf(window_->EditorPage(page)); }

  karvista::testing::TempDir dir_;
  ScriptedInteraction interaction_;
  std::unique_ptr<app::ShellLifecycle> lifecycle_;
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<store::SiteDataModule> dm_;
  std::unique_ptr<app::SiteDataModuleHooks> hooks_;
  std::unique_ptr<PageEditor> editor_;
};

TEST_F(PageEditorTest, EveryTabIsHostedAndTheCommandBarFollowsTheBinding) {
  Open();
  for (int nr : {-7, -3, -2, 0,  1,  2,  3,  4,  5,  6,  15, 38, 41,
                 22, 34, 16, 17, 18, 19, 35, 20, 21, 23, 36, 37})
    EXPECT_NE(editor_->page(nr), nullptr) << nr;
  editor_->ShowPage(-7);
  EXPECT_FALSE(Cmd(Command::kInsert)->isEnabled());
  EXPECT_FALSE(Cmd(Command::kUp)->isEnabled());
  EXPECT_FALSE(editor_->picture_panel()->findChild<QGroupBox*>()->isVisible());
  QuickList* quick = editor_->picture_panel()->quick_list();
  EXPECT_EQ(quick->titles(), QStringList{"Grundeinstellungen"});
  EXPECT_FALSE(quick->view()->isEnabled());

  editor_->ShowPage(16);
  EXPECT_TRUE(Cmd(Command::kInsert)->isEnabled());
  EXPECT_EQ(quick->titles(), (QStringList{"Hersteller", "Bezeichnung"}));
  EXPECT_EQ(editor_->picture_panel()->button(PictureCommand::kPictures)->text(), "+Bilder (0)");
  // The picture commands work, the image editor's among them.
  EXPECT_TRUE(editor_->picture_panel()->button(PictureCommand::kLoad)->isEnabled());
  EXPECT_TRUE(editor_->picture_panel()->button(PictureCommand::kEdit)->isEnabled());
  EXPECT_FALSE(Cmd(Command::kBold)->isEnabled());

  editor_->ShowPage(1);
  EXPECT_FALSE(Cmd(Command::kInsert)->isEnabled());
  EXPECT_EQ(quick->titles(), QStringList{"Anfahrtskizze"});
  // The tab captions come from the menu names.
  EXPECT_EQ(window_->editor_tabs()->tabText(TabIndex(1)), "Anfahrt");
  EXPECT_FALSE(window_->editor_tabs()->isTabVisible(TabIndex(18)));
}

TEST_F(PageEditorTest, InsertEditParkAndDeleteAVehicle) {
  Open();
  editor_->ShowPage(17);
  Cmd(Command::kInsert)->trigger();
  auto* name = On<DBLineEdit>(17, "Bezeichnung");
  ASSERT_NE(name, nullptr);
  name->setFocus();
  QTest::keyClicks(name, "Golf Variant");
  On<DBLineEdit>(17, "Hersteller")->setText("");
  QTest::keyClicks(On<DBLineEdit>(17, "Hersteller"), "VW");
  Cmd(Command::kInsert)->trigger();  // the record command posts the first one
  QTest::keyClicks(name, "Polo");
  Cmd(Command::kPost)->trigger();
  EXPECT_EQ(Query("SELECT COUNT(*) FROM geb"), "2");
  EXPECT_EQ(Query("SELECT Bezeichnung FROM geb ORDER BY ID LIMIT 1"), "Golf Variant");
  EXPECT_EQ(Query("SELECT bez FROM geb ORDER BY ID LIMIT 1"), "gemäß § 25a USTG");

  auto* grid = editor_->page(17)->grids().first();
  EXPECT_EQ(grid->frame_colour(), QColor(255, 0, 0));
  auto* parked = On<DBCheckBox>(17, "Geparkt");
  QTest::mouseClick(parked, Qt::LeftButton, {}, QPoint(4, parked->height() / 2));
  EXPECT_EQ(grid->frame_colour(), QColor(128, 128, 128));
  Cmd(Command::kFirst)->trigger();  // moving posts
  EXPECT_EQ(Query("SELECT Geparkt FROM geb ORDER BY ID DESC LIMIT 1"), "1");
  EXPECT_EQ(grid->frame_colour(), QColor(255, 0, 0));
  EXPECT_FALSE(Cmd(Command::kUp)->isEnabled());
  EXPECT_TRUE(Cmd(Command::kDown)->isEnabled());

  interaction_.Queue(base::Button::kYes);
  Cmd(Command::kDelete)->trigger();
  EXPECT_EQ(Query("SELECT Bezeichnung FROM geb"), "Polo");
  EXPECT_FALSE(Cmd(Command::kDown)->isEnabled());
}

TEST_F(PageEditorTest, HochMovesATopRecordWithItsPicturesAndFiles) {
  Add("TableTop1", {{"Titel", "Winterreifen"}});
  Add("TableTop1", {{"Titel", "Klimaservice"}});
  T("TableTop1").Last();
  Add("TablewBTop1", {{"Bild-Pfad", "klima.jpg"}});
  Add("TablewBTop1", {{"Bild-Pfad", "klima2.jpg"}});
  Add("TablewDTop1", {{"Datei-Pfad", "preise.pdf"}});
  dm_->ClearAllDirty();
  Open();
  editor_->ShowPage(6);
  QuickList* quick = editor_->picture_panel()->quick_list();
  ASSERT_EQ(quick->model()->rowCount(), 2);
  QTest::mouseClick(quick->view()->viewport(), Qt::LeftButton, {},
                    quick->view()->visualRect(quick->model()->index(1, 0)).center());
  EXPECT_EQ(editor_->picture_panel()->button(PictureCommand::kPictures)->text(), "+Bilder (2)");
  EXPECT_EQ(editor_->picture_panel()->button(PictureCommand::kFiles)->text(), "+Dateien (1)");
  ASSERT_TRUE(Cmd(Command::kUp)->isEnabled());
  Cmd(Command::kUp)->trigger();
  EXPECT_EQ(Query("SELECT Titel FROM top1 ORDER BY ID LIMIT 1"), "Klimaservice");
  const QString first_id = Query("SELECT ID FROM top1 ORDER BY ID LIMIT 1");
  EXPECT_EQ(Query("SELECT COUNT(*) FROM wtop1 WHERE dirty AND MID = " + first_id), "2");
  EXPECT_EQ(Query("SELECT COUNT(*) FROM dtop1 WHERE dirty AND MID = " + first_id), "1");
  EXPECT_EQ(On<DBLineEdit>(6, "Titel")->text(), "Klimaservice");
  EXPECT_EQ(editor_->picture_panel()->button(PictureCommand::kPictures)->text(), "+Bilder (2)");
  EXPECT_FALSE(Cmd(Command::kUp)->isEnabled());
  EXPECT_EQ(quick->model()->index(0, 0).data().toString(), "Klimaservice");
}

TEST_F(PageEditorTest, ADealerSystemRecordRefusesEditsTheNextOneDoesNot) {
  Add("TableGeb", {{"Bezeichnung", "Aus dem Bestand"}, {"repdoc", 4711}});
  Add("TableGeb", {{"Bezeichnung", "Von Hand"}});
  Open();
  editor_->ShowPage(17);
  T("TableGeb").First();
  auto* page = qobject_cast<VehiclePage*>(editor_->page(17));
  ASSERT_TRUE(page->locked());
  auto* name = On<DBLineEdit>(17, "Bezeichnung");
  EXPECT_FALSE(name->isEnabled());
  EXPECT_TRUE(qobject_cast<DBRichEdit*>(page->control("Beschreibung"))->locked());
  EXPECT_TRUE(QFileInfo::exists(dir_.File("repdoc.bmp")));
  EXPECT_FALSE(editor_->Source("TableGeb")->SetValue("Farbe", "rot"));
  EXPECT_FALSE(Cmd(Command::kDown)->isEnabled());
  Cmd(Command::kNext)->trigger();
  EXPECT_FALSE(page->locked());
  EXPECT_TRUE(name->isEnabled());
  QTest::keyClicks(name, " 2");
  Cmd(Command::kPost)->trigger();
  EXPECT_EQ(Query("SELECT Bezeichnung FROM geb ORDER BY ID DESC LIMIT 1"), "Von Hand 2");
}

TEST_F(PageEditorTest, MenuEditorRulesRenamingAndTheAssistantsWriteBack) {
  T("TableLay").Edit();
  T("TableLay").SetValue("layout", "Classic");
  T("TableLay").Post();
  Open();
  editor_->ShowPage(-3);
  MenuPage* menu = editor_->menu_page();
  MenuGridModel* model = menu->grid_model();
  auto row_of = [&](int nr) {
    for (int i = 0; i < model->rowCount(); ++i)
      if (editor_->menu_editor().row(i).nr == nr) return i;
    return -1;
  };
  // The imprint cannot be switched off in "Classic".
  const int imprint = row_of(36);
  EXPECT_FALSE(
      model->setData(model->index(imprint, editor::kColTick), Qt::Unchecked, Qt::CheckStateRole));
  EXPECT_EQ(model->index(imprint, editor::kColTick).data(Qt::CheckStateRole).toInt(), Qt::Checked);
  ASSERT_FALSE(interaction_.shown().isEmpty());
  EXPECT_EQ(interaction_.shown().back().text,
            "Die Impressumsseite kann nicht abgeschaltet werden.");
  EXPECT_EQ(model->index(imprint, editor::kColName).data(Qt::ToolTipRole).toString(),
            "Das Impressum darf aus juristischen Gründen nicht umbenannt werden.");
  EXPECT_FALSE(menu->grid_view()->isColumnHidden(editor::kColFrame));

  // Renaming renames the tab at once; ticking shows it.
  model->setData(model->index(row_of(4), editor::kColName), "Mitarbeiter");
  EXPECT_EQ(window_->editor_tabs()->tabText(TabIndex(4)), "Mitarbeiter");
  model->setData(model->index(row_of(18), editor::kColTick), Qt::Checked, Qt::CheckStateRole);
  EXPECT_TRUE(window_->editor_tabs()->isTabVisible(TabIndex(18)));

  // Hoch of the command bar moves the selected row.
  menu->SelectRow(row_of(4));
  const int team = row_of(4);
  ASSERT_TRUE(Cmd(Command::kUp)->isEnabled());
  Cmd(Command::kUp)->trigger();
  EXPECT_EQ(row_of(4), team - 1);

  // A link row's assistant writes its choice back into the row.
  const int link = row_of(24);
  editor::LinkAssistantValues handed;
  editor_->link_assistant_runner = [&](const editor::LinkProviders&,
                                       const editor::LinkAssistantValues& in) {
    handed = in;
    editor::LinkAssistantValues out = in;
    out.provider = "Autobörse Nord";
    out.kundennummer = "K-4711";
    return std::optional<editor::LinkAssistantValues>(out);
  };
  menu->grid_view()->scrollTo(model->index(link, editor::kColAssistent));
  QTest::mouseClick(
      menu->grid_view()->viewport(), Qt::LeftButton, {},
      menu->grid_view()->visualRect(model->index(link, editor::kColAssistent)).center());
  EXPECT_EQ(editor_->menu_editor().row(link).ltyp, "3");
  EXPECT_EQ(model->index(link, editor::kColAssistent).data().toString(), "Autobörse Nord");

  // "Speichern" writes the menu editor, then every table.
  Cmd(Command::kSave)->trigger();
  EXPECT_EQ(Query("SELECT lkdnr FROM menu WHERE nr = 24"), "K-4711");
  EXPECT_EQ(Query("SELECT ltyp FROM menu WHERE nr = 24"), "3");
  EXPECT_EQ(Query("SELECT Neu FROM menu WHERE nr = 4"), "Mitarbeiter");
  EXPECT_EQ(Query("SELECT aktiv FROM menu WHERE nr = 18"), "1");
}

TEST_F(PageEditorTest, TheAssistantDialogShowsTheFieldsOfTheChosenProvider) {
  base::IniFile ablink(dir_.File("ablink.dat"));
  const editor::LinkProviders providers(ablink);
  editor::LinkAssistantValues in;
  in.provider = "Spritrechner";
  in.benzinpreis = "1.599";
  LinkAssistantDialog dialog(providers, in);
  dialog.show();
  EXPECT_EQ(dialog.selected_provider(), "Spritrechner");
  EXPECT_TRUE(dialog.IsFieldShown(editor::LinkField::kBenzinpreis));
  EXPECT_FALSE(dialog.IsFieldShown(editor::LinkField::kUrl));
  dialog.SelectProvider("Eigene Seite");
  EXPECT_TRUE(dialog.IsFieldShown(editor::LinkField::kUrl));
  EXPECT_TRUE(dialog.IsFieldShown(editor::LinkField::kHoehe));
  EXPECT_FALSE(dialog.IsFieldShown(editor::LinkField::kKundennummer));
  dialog.SelectProvider("Autobörse Nord");
  EXPECT_TRUE(dialog.IsFieldShown(editor::LinkField::kKundennummer));
  EXPECT_EQ(dialog.values().benzinpreis, "1.599");
}

TEST_F(PageEditorTest, LegalFormLinesInfoBoxRuleAndPartsRequest) {
  Open();
  editor_->ShowPage(36);
  auto* imprint = qobject_cast<ImprintPage*>(editor_->page(36));
  auto* form = On<DBComboBox>(36, "Typ");
  const int ltd = form->findText("Handwerker mit Meisterbrief in Ltd.");
  ASSERT_GE(ltd, 0);
  form->setCurrentIndex(ltd);
  Q_EMIT form->activated(ltd);
  EXPECT_TRUE(editor_->Source("TableAllgemein")->editing());
  for (QLabel* l : imprint->line_labels()) EXPECT_TRUE(l->isVisible());
  EXPECT_EQ(imprint->line_labels()[3]->text(), "Zuständige Kammer:");
  const int sonst = form->findText("sonstige Rechtsform");
  form->setCurrentIndex(sonst);
  Q_EMIT form->activated(sonst);
  for (QLabel* l : imprint->line_labels()) EXPECT_FALSE(l->isVisible());

  // Without own boxes the automatic stays on.
  editor_->ShowPage(-2);
  auto* info = qobject_cast<InfoBoxPage*>(editor_->page(-2));
  DBCheckBox* automatic = info->automatic_box();
  ASSERT_TRUE(automatic->isChecked());
  QTest::mouseClick(automatic, Qt::LeftButton, {}, QPoint(4, automatic->height() / 2));
  EXPECT_TRUE(automatic->isChecked());
  EXPECT_EQ(interaction_.shown().back().text,
            "Die Automatik kann nur abgeschaltet werden wenn eigene Boxen angelegt sind.");
  EXPECT_EQ(interaction_.shown().back().caption, "Boxen-Automatik");

  // The parts-request heading follows its tick.
  editor_->ShowPage(23);
  auto* teile = On<DBCheckBox>(23, "Teile");
  auto* heading = On<DBLineEdit>(23, "Teileanfrage");
  const bool before = teile->isChecked();
  EXPECT_EQ(heading->isEnabled(), before);
  QTest::mouseClick(teile, Qt::LeftButton, {}, QPoint(4, teile->height() / 2));
  EXPECT_EQ(heading->isEnabled(), !before);
}

TEST_F(PageEditorTest, FormattingFollowsTheFocusAndTheWizardInsertsAMarker) {
  Add("TableTop1", {{"Titel", "Angebot"}});
  Open();
  editor_->ShowPage(6);
  window_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  auto* text = On<DBRichEdit>(6, "Text");
  auto* title = On<DBLineEdit>(6, "Titel");
  title->setFocus();
  QApplication::processEvents();
  EXPECT_FALSE(Cmd(Command::kBold)->isEnabled());
  text->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(editor_->focused_editor(), text);
  EXPECT_TRUE(Cmd(Command::kBold)->isEnabled());
  EXPECT_TRUE(editor_->embed_action()->isEnabled());
  QTest::keyClicks(text, "Hallo ");
  Cmd(Command::kBold)->trigger();
  EXPECT_TRUE(Cmd(Command::kBold)->isChecked());
  editor_->embed_wizard_runner = [] {
    return std::optional<QString>("{{YouTube,https://www.youtube.com/embed/x,560,315}}");
  };
  editor_->embed_action()->trigger();
  EXPECT_EQ(text->toPlainText(), "Hallo {{YouTube,https://www.youtube.com/embed/x,560,315}}");
  title->setFocus();
  QApplication::processEvents();
  EXPECT_FALSE(Cmd(Command::kBold)->isEnabled());
  Cmd(Command::kSave)->trigger();
  EXPECT_TRUE(Query("SELECT Text FROM top1").contains("YouTube"));
}

TEST_F(PageEditorTest, EmbedWizardKeepsItsDialogOpenOnFailedChecks) {
  EmbedWizardDialog dialog(interaction_);
  dialog.SetKind(editor::EmbedKind::kYouTube);
  dialog.url_edit()->setText("www.youtube.com/watch?v=abc&list=1");
  dialog.width_edit()->setText("abc");
  dialog.height_edit()->setText("315");
  dialog.show();
  EXPECT_TRUE(dialog.height_edit()->isVisible());
  EXPECT_FALSE(dialog.script_edit()->isVisible());
  dialog.accept();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(interaction_.shown().back().text, "Bitte geben Sie eine Zahl in das Feld Breite ein");
  dialog.width_edit()->setText("560");
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.marker(), "{{YouTube,https://www.youtube.com/embed/abc,560,315}}");
  // The address field's instruction is a placeholder that follows the choice.
  EmbedWizardDialog mail(interaction_);
  mail.SetKind(editor::EmbedKind::kMail);
  EXPECT_EQ(mail.url_label()->text(), "Mail:");
  EXPECT_EQ(mail.url_edit()->placeholderText(), "Bitte geben Sie hier die Mailadresse ein");
  EXPECT_TRUE(mail.url_edit()->text().isEmpty());
  mail.accept();
  EXPECT_EQ(interaction_.shown().back().text, "Bitte geben Sie eine Mailadresse ein");
}

TEST_F(PageEditorTest, EnteringTheOtherBoxListRebindsCommandsPanelAndQuickList) {
  Add("TableTeaserLinks", {{"Header1", "Links"}});
  Add("TableTeaserRechts", {{"Header1", "Rechts eins"}});
  Add("TableTeaserRechts", {{"Header1", "Rechts zwei"}});
  Open();
  editor_->ShowPage(-2);
  window_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  const QList<RecordGrid*>& grids = editor_->page(-2)->grids();
  ASSERT_EQ(grids.size(), 2);
  EXPECT_EQ(editor_->target()->objectName(), "TableTeaserLinks");
  EXPECT_EQ(grids[1]->frame_colour(), grids[1]->palette().color(QPalette::Window));
  grids[1]->findChild<DBLineEdit*>("Header1")->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(editor_->target()->objectName(), "TableTeaserRechts");
  EXPECT_EQ(grids[1]->frame_colour(), QColor(255, 0, 0));
  EXPECT_EQ(grids[0]->frame_colour(), grids[0]->palette().color(QPalette::Window));
  EXPECT_EQ(editor_->picture_panel()->quick_list()->model()->rowCount(), 2);
  EXPECT_EQ(editor_->picture_panel()->view()->source(), editor_->target());
  Cmd(Command::kLast)->trigger();
  EXPECT_EQ(T("TableTeaserRechts").RecNo(), 2);
  EXPECT_EQ(T("TableTeaserLinks").RecNo(), 1);
}

TEST_F(PageEditorTest, ABranchSwitchKeepsTextStillHeldInARichTextEditor) {
  Add("TableTop1", {{"Titel", "Angebot"}});
  store::RegisterBranch(lifecycle_->settings(), dir_.path(), "20002ZWEIGSTELLE1", "Zweigstelle",
                        dir_.path(), [](const QString&) {});
  Open();
  MainWindowBranchView view(*window_);
  view.SetEditor(editor_.get());
  dm_->SetView(&view);
  editor_->ShowPage(6);
  window_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  auto* text = On<DBRichEdit>(6, "Text");
  text->setFocus();
  QApplication::processEvents();
  QTest::keyClicks(text, "Frisch getippt");
  // The "Filialen" menu takes the focus as a popup, so the editor still holds its text.
  dm_->SwitchBranch("Zweigstelle");
  dm_->SetView(nullptr);
  store::Connection first(dir_.path() + "10001/");
  first.Connect();
  EXPECT_TRUE(
      first.Query("SELECT Text FROM top1").front().At(0).toString().contains("Frisch getippt"));
}

TEST_F(PageEditorTest, TheWindowKeepsItsSizeAndPosition) {
  Open();
  window_->resize(1000, 700);
  window_->close();
  EXPECT_FALSE(lifecycle_->settings().ReadString("Editor", "Fenster", "").isEmpty());
  editor_.reset();
  window_->resize(900, 600);
  editor_ = std::make_unique<PageEditor>(*window_, *dm_, interaction_);
  EXPECT_EQ(window_->size(), QSize(1000, 700));
}

}  // namespace
}  // namespace karvista::gui
