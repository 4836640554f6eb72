#include "editor/menu_editor.h"

#include <gtest/gtest.h>

#include "store/data_module_fixture.h"

namespace karvista::editor {
namespace {

using store::testing::DataModuleTest;

// Records what the menu editor does to the main window's tabs.
class RecordingTabs : public MenuTabView {
 public:
  void SetTabVisibleByName(const QString& name, int, bool visible) override {
    visible_[name] = visible;
  }
  void SetTabCaptionByName(const QString& name, int, const QString& caption) override {
    captions_[name] = caption;
  }
  QMap<QString, bool> visible_;
  QMap<QString, QString> captions_;
};

class MenuEditorTest : public DataModuleTest {
 protected:
  int RowOf(int nr) const {
    for (int i = 0; i < editor_.row_count(); ++i)
      if (editor_.row(i).nr == nr) return i;
    return -1;
  }
  void Load(const QString& layout) {
    editor_.SetLayout(layout);
    editor_.Load(T("TableMenu"));
  }

  RecordingTabs tabs_;
  MenuEditor editor_{interaction_, &tabs_};
};

TEST_F(MenuEditorTest, LoadingShowsHidesAndCaptionsTheTabsButNeverTheLegalOnes) {
  Load("Classic");
  ASSERT_GT(editor_.row_count(), 40);
  EXPECT_EQ(editor_.row(RowOf(1)).neu, "Anfahrt");
  EXPECT_EQ(tabs_.captions_.value("AnfahrtsskizzeTab"), "Anfahrt");
  EXPECT_TRUE(tabs_.visible_.value("AnfahrtsskizzeTab"));
  EXPECT_FALSE(tabs_.visible_.value("JahreswagenTab", true));
  EXPECT_FALSE(tabs_.visible_.contains("ImpressumTab"));
  EXPECT_FALSE(tabs_.visible_.contains("DatenschutzerklaerungTab"));
  EXPECT_FALSE(tabs_.visible_.contains("EMailTab"));
  EXPECT_EQ(editor_.CellHint(RowOf(36), kColName),
            "Das Impressum darf aus juristischen Gründen nicht umbenannt werden.");
  EXPECT_EQ(editor_.CellHint(RowOf(37), kColName),
            "Die Datenschutzerklärung darf aus juristischen Gründen nicht umbenannt werden.");
  EXPECT_EQ(editor_.CellHint(RowOf(1), kColName), "");
}

TEST_F(MenuEditorTest, TheImprintCannotBeSwitchedOffInClassic) {
  Load("Classic");
  EXPECT_FALSE(editor_.SetActive(RowOf(36), false));
  EXPECT_FALSE(editor_.SetActive(RowOf(37), false));
  EXPECT_TRUE(editor_.row(RowOf(36)).aktiv);
  ASSERT_EQ(interaction_.shown().size(), 2);
  EXPECT_EQ(interaction_.shown()[0].kind, base::ScriptedInteraction::Kind::kError);
  EXPECT_EQ(interaction_.shown()[0].caption, "Menusteuerung");
  EXPECT_EQ(interaction_.shown()[0].text, "Die Impressumsseite kann nicht abgeschaltet werden.");
  EXPECT_EQ(interaction_.shown()[1].text,
            "Die Datenschutzerklärungsseite kann nicht abgeschaltet werden.");
}

TEST_F(MenuEditorTest, InAModernLayoutTheGridAllowsItButTheTabStays) {
  Load("Modern Quer");
  EXPECT_TRUE(editor_.SetActive(RowOf(36), false));
  EXPECT_FALSE(editor_.row(RowOf(36)).aktiv);
  EXPECT_FALSE(tabs_.visible_.contains("ImpressumTab"));
  EXPECT_TRUE(interaction_.shown().isEmpty());
  // Any other page follows its tick at once.
  EXPECT_TRUE(editor_.SetActive(RowOf(18), true));
  EXPECT_TRUE(tabs_.visible_.value("JahreswagenTab"));
}

TEST_F(MenuEditorTest, CellRules) {
  Load("Classic");
  const int start = RowOf(0);  // typ 2
  EXPECT_FALSE(editor_.CanEdit(start, kColTick));
  EXPECT_FALSE(editor_.SetActive(start, false));
  EXPECT_TRUE(editor_.row(start).aktiv);
  EXPECT_TRUE(editor_.CanEdit(start, kColName));
  EXPECT_FALSE(editor_.CanEdit(start, kColSeite));
  const int top = RowOf(6), car = RowOf(16), link = RowOf(24);
  EXPECT_TRUE(editor_.CanEdit(top, kColTop));
  EXPECT_FALSE(editor_.CanEdit(top, kColAuto));
  EXPECT_TRUE(editor_.CanEdit(car, kColAuto));
  EXPECT_FALSE(editor_.CanEdit(car, kColFrame));
  EXPECT_TRUE(editor_.CanEdit(link, kColFrame));
  EXPECT_TRUE(editor_.HasAssistantButton(link));
  EXPECT_FALSE(editor_.CanEdit(link, kColAssistent));
  EXPECT_FALSE(editor_.CanMoveUp(0));
  EXPECT_FALSE(editor_.CanMoveDown(editor_.row_count() - 1));
  EXPECT_EQ(MenuColumnWidth(kColSeite, true), 140);
  EXPECT_EQ(MenuColumnWidth(kColFrame, false), 0);
  EXPECT_EQ(MenuColumnWidth(kColFrame, true), 45);
  EXPECT_TRUE(MenuColumnHidden(kColTop, true));
}

TEST_F(MenuEditorTest, RenamingRenamesTheTabAtOnce) {
  Load("Classic");
  editor_.Rename(RowOf(3), "Über uns");
  EXPECT_EQ(tabs_.captions_.value("UnserHausTab"), "Über uns");
}

TEST_F(MenuEditorTest, MainAndSubItemsAndTheirStylingInModernLayouts) {
  Load("Modern Untermenu Links");
  const int heading = RowOf(48), team = RowOf(4);
  EXPECT_FALSE(editor_.CanMakeMain(heading));
  EXPECT_FALSE(editor_.CanMakeSub(heading));
  EXPECT_TRUE(editor_.CellStyle(heading, kColName).bold);
  EXPECT_EQ(editor_.CellStyle(heading, kColFrame).background, QColor(192, 192, 192));
  EXPECT_FALSE(editor_.CellStyle(heading, kColTop).background.has_value());
  ASSERT_TRUE(editor_.CanMakeMain(team));
  editor_.MakeMain(team);
  EXPECT_TRUE(editor_.row(team).temphaupt);
  EXPECT_TRUE(editor_.CanMakeSub(team));
  EXPECT_EQ(editor_.CellStyle(team, kColSeite).background, QColor(255, 0, 0));
  EXPECT_EQ(editor_.CellStyle(team, kColSeite).foreground, QColor(255, 255, 255));
  EXPECT_EQ(editor_.CellStyle(team, kColAssistent).background, QColor(192, 192, 192));
  editor_.MakeSub(team);
  EXPECT_FALSE(editor_.row(team).temphaupt);
  // Classic has no main items.
  editor_.SetLayout("Classic");
  EXPECT_FALSE(editor_.CanMakeMain(team));
  EXPECT_FALSE(editor_.CellStyle(heading, kColName).bold);
  EXPECT_EQ(editor_.SelectionColour(RowOf(16)), QColor(255, 0, 0));
  EXPECT_EQ(editor_.SelectionColour(RowOf(18)), QColor(128, 128, 128));
}

TEST_F(MenuEditorTest, SavingWritesTheRowsInTheirNewOrder) {
  Load("Classic");
  const int n = editor_.row_count();
  const int team = RowOf(4);
  editor_.MoveDown(editor_.MoveUp(team));  // up and back down: unchanged
  const int up = editor_.MoveUp(team);
  editor_.Rename(up, "Mitarbeiter");
  editor_.SetActive(RowOf(18), true);
  editor_.Save(T("TableMenu"));

  EXPECT_EQ(Count("SELECT COUNT(*) FROM menu"), n);
  MenuEditor reread(interaction_);
  reread.Load(T("TableMenu"));
  ASSERT_EQ(reread.row_count(), n);
  EXPECT_EQ(reread.row(up).nr, 4);
  EXPECT_EQ(reread.row(up).neu, "Mitarbeiter");
  EXPECT_EQ(reread.row(up + 1).nr, 3);
  for (int i = 0; i < n; ++i) {
    if (reread.row(i).nr == 18) {
      EXPECT_TRUE(reread.row(i).aktiv);
    }
  }
}

// A frame is a link's property: a save keeps it on link rows (Typ 3) and clears it on every
// other row, also where the table held one from an earlier kind of row.
TEST_F(MenuEditorTest, SavingWritesTheFrameOnlyForLinkRows) {
  dm_->connection().Execute(QStringLiteral("UPDATE menu SET typ = 3, lframe = 0 WHERE nr = 4"));
  dm_->connection().Execute(QStringLiteral("UPDATE menu SET typ = 1, lframe = 1 WHERE nr = 3"));
  T("TableMenu").Refresh();
  Load("Classic");
  ASSERT_EQ(editor_.row(RowOf(4)).typ, 3);
  ASSERT_TRUE(editor_.row(RowOf(3)).lframe);
  ASSERT_TRUE(editor_.SetCheck(RowOf(4), kColFrame, true));
  editor_.Save(T("TableMenu"));
  EXPECT_EQ(Count("SELECT lframe FROM menu WHERE nr = 4"), 1);
  EXPECT_EQ(Count("SELECT lframe FROM menu WHERE nr = 3"), 0);
}

// The seven Modern names give main and sub items; every other layout has none.
struct LayoutKindCase {
  const char* layout;
  bool modern;
};

class LayoutKindTest : public MenuEditorTest,
                       public ::testing::WithParamInterface<LayoutKindCase> {};

TEST_P(LayoutKindTest, OnlyTheModernMenuLayoutsHaveMainItems) {
  const QString layout = QString::fromUtf8(GetParam().layout);
  EXPECT_EQ(IsModernLayout(layout), GetParam().modern);
  Load(layout);
  EXPECT_EQ(editor_.modern(), GetParam().modern);
  EXPECT_EQ(editor_.CanMakeMain(RowOf(4)), GetParam().modern);
}

INSTANTIATE_TEST_SUITE_P(Layouts, LayoutKindTest,
                         ::testing::Values(LayoutKindCase{"Modern Quer Mitte", true},
                                           LayoutKindCase{"Modern Untermenu Links", true},
                                           LayoutKindCase{"Modern Untermenu Rechts", true},
                                           LayoutKindCase{"Modern Quer Links", true},
                                           LayoutKindCase{"Modern Quer Rechts", true},
                                           LayoutKindCase{"Modern Untermenu", true},
                                           LayoutKindCase{"Modern Quer", true},
                                           LayoutKindCase{"Modern Normal", false},
                                           LayoutKindCase{"Classic", false},
                                           LayoutKindCase{"Modern", false}),
                         [](const auto& info) {
                           std::string name;
                           for (const char c : std::string(info.param.layout))
                             if (c != ' ') name += c;
                           return name;
                         });

// ---- the link assistant's hand-in and write-back ----

LinkProviders Providers() {
  QStringList names;
  for (int i = 0; i <= 21; ++i) names << QStringLiteral("Anbieter %1").arg(i);
  names[19] = "Eigene Seite";
  names[20] = "Spritrechner";
  names[21] = "Adresse";
  return LinkProviders(names, {});
}

struct HandInCase {
  QString ltyp, lurl, lkdnr;
  QString provider, url, kundennummer, breite, hoehe, benzin, gas, verbrauch, km;
};

class HandInTest : public ::testing::TestWithParam<HandInCase> {};

TEST_P(HandInTest, ValuesComeFromTheRowByItsLtyp) {
  const HandInCase& c = GetParam();
  base::ScriptedInteraction ui;
  MenuEditor editor(ui);
  MenuRow row;
  row.typ = 3;
  row.ltyp = c.ltyp;
  row.lurl = c.lurl;
  row.lkdnr = c.lkdnr;
  editor.SetRows({row});
  const LinkAssistantValues v = editor.HandIn(0, Providers());
  EXPECT_EQ(v.provider, c.provider);
  EXPECT_EQ(v.url, c.url);
  EXPECT_EQ(v.kundennummer, c.kundennummer);
  EXPECT_EQ(v.breite, c.breite);
  EXPECT_EQ(v.hoehe, c.hoehe);
  EXPECT_EQ(v.benzinpreis, c.benzin);
  EXPECT_EQ(v.gaspreis, c.gas);
  EXPECT_EQ(v.verbrauch, c.verbrauch);
  EXPECT_EQ(v.fahrleistung, c.km);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HandInTest,
    ::testing::Values(HandInCase{"19", "http://a.de", "640;480", "Eigene Seite", "http://a.de", "",
                                 "640", "480", "", "", "", ""},
                      HandInCase{"19", "http://a.de", "640", "Eigene Seite", "http://a.de", "",
                                 "800", "800", "", "", "", ""},
                      HandInCase{"20", "Spritrechner", "1.7;0.8;7;15000", "Spritrechner", "", "",
                                 "800", "800", "1.7", "0.8", "7", "15000"},
                      HandInCase{"20", "Spritrechner", "1.7;0.8", "Spritrechner", "", "", "800",
                                 "800", "1.599", "0.699", "9.5", "12000"},
                      HandInCase{"0", "http://b.de", "", "Adresse", "http://b.de", "", "800", "800",
                                 "", "", "", ""},
                      HandInCase{"5", "Anbieter 5", "K123", "Anbieter 5", "", "K123", "800", "800",
                                 "", "", "", ""}));

struct WriteBackCase {
  QString old_ltyp;
  LinkAssistantValues result;
  QString ltyp, lurl, lkdnr;
};

class WriteBackTest : public ::testing::TestWithParam<WriteBackCase> {};

TEST_P(WriteBackTest, TheRowIsRewrittenByTheNewKey) {
  const WriteBackCase& c = GetParam();
  base::ScriptedInteraction ui;
  MenuEditor editor(ui);
  MenuRow row;
  row.typ = 3;
  row.ltyp = c.old_ltyp;
  row.lurl = "alt";
  row.lkdnr = "alt";
  editor.SetRows({row});
  editor.WriteBack(0, Providers(), c.result);
  EXPECT_EQ(editor.row(0).ltyp, c.ltyp);
  EXPECT_EQ(editor.row(0).lurl, c.lurl);
  EXPECT_EQ(editor.row(0).lkdnr, c.lkdnr);
}

LinkAssistantValues V(const char* provider) {
  LinkAssistantValues v;
  v.provider = QString::fromUtf8(provider);
  v.url = "http://neu.de";
  v.kundennummer = "4711";
  v.breite = "700";
  v.hoehe = "500";
  v.benzinpreis = "1,789";
  v.gaspreis = "0,9";
  v.verbrauch = "6,5";
  v.fahrleistung = "15.000,5";
  return v;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WriteBackTest,
    ::testing::Values(WriteBackCase{"5", V("Eigene Seite"), "19", "http://neu.de", "700;500"},
                      WriteBackCase{"5", V("Spritrechner"), "20", "Spritrechner",
                                    "1.789;0.9;6.5;150005"},
                      WriteBackCase{"5", V("Adresse"), "21", "http://neu.de", ""},
                      WriteBackCase{"19", V("Anbieter 7"), "7", "Anbieter 7", "4711"},
                      // A name that is no provider keeps the old key.
                      WriteBackCase{"7", V("Unbekannt"), "7", "Unbekannt", "4711"}));

TEST(MenuEditorWriteBack, CancelOrNoSelectionLeavesTheRow) {
  base::ScriptedInteraction ui;
  MenuEditor editor(ui);
  MenuRow row;
  row.ltyp = "5";
  row.lurl = "alt";
  editor.SetRows({row});
  editor.WriteBack(0, Providers(), std::nullopt);
  editor.WriteBack(0, Providers(), LinkAssistantValues{});
  EXPECT_EQ(editor.row(0).lurl, "alt");
  EXPECT_EQ(editor.row(0).ltyp, "5");
}

}  // namespace
}  // namespace karvista::editor
