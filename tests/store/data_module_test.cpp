#include <sqlite3.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include "base/error.h"
#include "base/paths.h"
#include "data_module_fixture.h"

namespace karvista::store::testing {
namespace {

QByteArray Picture(int n) { return QByteArray("JPEG") + QByteArray::number(n); }

class RecordRulesTest : public DataModuleTest {
 protected:
  // Five used cars with two pictures each; afterwards nothing is dirty.
  void FiveUsedCars() {
    for (int i = 1; i <= 5; ++i) {
      Add("TableGeb", {{QStringLiteral("Bezeichnung"), QStringLiteral("Wagen %1").arg(i)}});
      for (int p = 0; p < 2; ++p) Add("TablewGeb", {{QStringLiteral("Bild"), Picture(i * 10 + p)}});
    }
    dm_->ClearAllDirty();
    ASSERT_EQ(Count(QStringLiteral("SELECT count(*) FROM wgeb")), 10);
  }
  QList<int> DirtyIds(const char* sql) {
    QList<int> ids;
    for (const Row& r : dm_->connection().Query(QString::fromLatin1(sql)))
      ids << static_cast<int>(r.At(0).toLongLong());
    return ids;
  }
};

TEST_F(RecordRulesTest, DeletingTheThirdOfFiveUsedCarsDeletesItsPicturesAndDirtiesTheRest) {
  FiveUsedCars();
  RecordSet& geb = T("TableGeb");
  geb.SetRecNo(3);
  const qint64 k = geb.AsInteger(QStringLiteral("ID"));
  ASSERT_TRUE(geb.Delete());

  EXPECT_EQ(geb.RecordCount(), 4);
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM wgeb WHERE MID = %1").arg(k)), 0);
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM wgeb")), 8);
  EXPECT_EQ(DirtyIds("SELECT ID FROM geb WHERE dirty = 1 ORDER BY ID"),
            (QList<int>{int(k) + 1, int(k) + 2}));
  EXPECT_EQ(DirtyIds("SELECT DISTINCT MID FROM wgeb WHERE dirty = 1 ORDER BY MID"),
            (QList<int>{int(k) + 1, int(k) + 2}));
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM wgeb WHERE dirty = 1")), 4);
  // The record set stands on the former fourth car and shows its pictures.
  EXPECT_EQ(geb.AsInteger(QStringLiteral("ID")), k + 1);
  EXPECT_EQ(T("TablewGeb").RecordCount(), 2);
}

TEST_F(RecordRulesTest, AFailingCascadeLeavesEveryTableUnchanged) {
  FiveUsedCars();
  dm_->CloseAllTables();
  {
    // A real engine failure in the last step of the cascade.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dir_.File(QStringLiteral("10001/wgeb.adt")).toUtf8().constData(), &db),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER refuse BEFORE UPDATE OF dirty ON wgeb BEGIN "
                           "SELECT RAISE(ABORT, 'Datei gesperrt'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  dm_->OpenAllTables();
  RecordSet& geb = T("TableGeb");
  geb.SetRecNo(3);
  EXPECT_THROW(geb.Delete(), Error);

  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM geb")), 5);
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM wgeb")), 10);
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM geb WHERE dirty = 1")), 0);
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM wgeb WHERE dirty = 1")), 0);
  EXPECT_EQ(geb.RecordCount(), 5);
}

TEST_F(RecordRulesTest, APictureInsertedIntoAnEmptyTableCreatesItsMaster) {
  RecordSet& neu = T("TableNeu");
  ASSERT_TRUE(neu.IsEmpty());
  Add("TablewNeu", {{QStringLiteral("Bild"), Picture(1)}});
  ASSERT_EQ(neu.RecordCount(), 1);
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM wneu WHERE MID = %1")
                      .arg(neu.AsInteger(QStringLiteral("ID")))),
            1);
  // The master got the defaults of a new car.
  EXPECT_EQ(neu.AsString(QStringLiteral("Waehrung")), QStringLiteral("EUR"));
  EXPECT_EQ(neu.AsString(QStringLiteral("bez")), QStringLiteral("gemäß § 25a USTG"));
  EXPECT_EQ(neu.AsString(QStringLiteral("co2Eff")), QStringLiteral("--"));
  EXPECT_TRUE(neu.AsBoolean(QStringLiteral("CO2Zusatz")));
  EXPECT_FALSE(neu.AsBoolean(QStringLiteral("Geparkt")));
  EXPECT_EQ(dm_->scroll_state(QStringLiteral("TableNeu")).pictures_caption,
            QStringLiteral("+Bilder (1)"));
}

TEST_F(RecordRulesTest, APictureForARecordStillBeingEnteredBelongsToThatRecord) {
  for (const bool table_had_records : {false, true}) {
    SCOPED_TRACE(table_had_records);
    RecordSet& neu = T("TableNeu");
    if (table_had_records) Add("TableNeu", {{QStringLiteral("Bezeichnung"), QStringLiteral("A3")}});
    const qint64 before = neu.RecordCount();
    neu.Append();
    neu.SetValue(QStringLiteral("Bezeichnung"), QStringLiteral("Golf"));
    Add("TablewNeu", {{QStringLiteral("Bild"), Picture(1)}});
    EXPECT_EQ(neu.RecordCount(), before + 1);
    EXPECT_EQ(neu.AsString(QStringLiteral("Bezeichnung")), QStringLiteral("Golf"));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM wneu WHERE MID = %1")
                        .arg(neu.AsInteger(QStringLiteral("ID")))),
              1);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM wneu WHERE MID IS NULL")), 0);
  }
}

TEST_F(RecordRulesTest, SweepDeletesEmptyRecordsButKeepsOneThatOwnsAPicture) {
  Add("TableGeb", {});  // only defaults
  Add("TableGeb", {});  // will own a picture
  Add("TablewGeb", {{QStringLiteral("Bild"), Picture(1)}});
  Add("TableGeb", {{QStringLiteral("Bezeichnung"), QStringLiteral("Golf")}});
  Add("TableTeam", {});
  Add("TableKey", {{QStringLiteral("Text"), QString()}});
  const qint64 with_picture = Count(QStringLiteral("SELECT min(MID) FROM wgeb"));

  dm_->SweepEmptyRecords();

  EXPECT_EQ(DirtyIds("SELECT ID FROM geb ORDER BY ID"),
            (QList<int>{int(with_picture), int(with_picture) + 1}));
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM wgeb")), 1);
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM team")), 0);
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM key")), 0);
  EXPECT_FALSE(dm_->sweep_in_progress());
  // Outside the sweep a record with pictures is deleted with them.
  RecordSet& geb = T("TableGeb");
  geb.First();
  ASSERT_TRUE(geb.Delete());
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM wgeb")), 0);
}

// A table without ID is swept record by record: empty ones next to each other, and one at the
// end, all go; the one with a picture stays.
TEST_F(RecordRulesTest, SweepWalksATableWithoutIdPastNeighbouringEmptyRecords) {
  Add("TableGeb", {{QStringLiteral("Bezeichnung"), QStringLiteral("Golf")}});
  Add("TablewGeb", {});
  Add("TablewGeb", {});
  Add("TablewGeb", {{QStringLiteral("Bild"), Picture(7)}});
  Add("TablewGeb", {});
  ASSERT_EQ(Count(QStringLiteral("SELECT count(*) FROM wgeb")), 4);

  dm_->SweepEmptyRecords();

  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM wgeb")), 1);
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM wgeb WHERE Bild IS NOT NULL")), 1);
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM geb")), 1);
}

TEST_F(RecordRulesTest, PostRulesOfSingleTablesDocumentsAndPresets) {
  // A document posted without a file path is captioned "Download".
  Add("TableTop2", {{QStringLiteral("Titel"), QStringLiteral("Aktion")}});
  Add("TablewDTop2", {{QStringLiteral("Text"), QStringLiteral("Preisliste")}});
  Add("TablewDTop2", {{QStringLiteral("Text"), QStringLiteral("Preisliste")},
                      {QStringLiteral("Datei-Pfad"), QStringLiteral("C:/preise.pdf")}});
  EXPECT_EQ(DirtyIds("SELECT Text = 'Download' FROM dtop2 ORDER BY rowid"), (QList<int>{1, 0}));
  EXPECT_EQ(T("TableTop2").AsString(QStringLiteral("bl")), QStringLiteral("Links"));
  EXPECT_EQ(dm_->scroll_state(QStringLiteral("TableTop2")).documents_caption,
            QStringLiteral("+Dateien (2)"));
  EXPECT_EQ(dm_->PageNumberOf(QStringLiteral("TableTop2")), 2);
  EXPECT_EQ(dm_->PageNumberOf(QStringLiteral("TableTopsec1")), 1);

  // The contact address is stored trimmed.
  RecordSet& kontakt = T("TableKontakt");
  kontakt.Edit();
  kontakt.SetValue(QStringLiteral("Email"), QStringLiteral("  verkauf@autohaus.example \t"));
  ASSERT_TRUE(kontakt.Post());
  EXPECT_EQ(dm_->connection()
                .Query(QStringLiteral("SELECT Email FROM kontakt"))
                .front()
                .String(QStringLiteral("Email")),
            QStringLiteral("verkauf@autohaus.example"));

  // Every posted preset belongs to group 7, and only that group is shown.
  RecordSet& presets = T("TablePreset");
  const int shown = presets.RecordCount();
  presets.Append();
  presets.SetValue(QStringLiteral("kg"), 3);
  ASSERT_TRUE(presets.Post());
  EXPECT_EQ(presets.filter(), QStringLiteral("kg = 7"));
  EXPECT_EQ(presets.RecordCount(), shown + 1);
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM presets WHERE kg <> 7")), 0);

  // Posts mark content for upload, but not the settings tables.
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM dtop2 WHERE dirty = 0")), 0);
  Add("TableTeam", {{QStringLiteral("Name"), QStringLiteral("Eva")}});
  EXPECT_EQ(Count(QStringLiteral("SELECT dirty FROM team")), 1);
  // The layout is content too: its colours and sizes go up with the next publication.
  dm_->ClearAllDirty();
  RecordSet& lay = T("TableLay");
  lay.Edit();
  lay.SetValue(QStringLiteral("layout"), QStringLiteral("Modern Quer"));
  ASSERT_TRUE(lay.Post());
  EXPECT_EQ(Count(QStringLiteral("SELECT dirty FROM lay")), 1);
}

TEST_F(RecordRulesTest, AfterScrollStateFollowsTheRecord) {
  for (int i = 0; i < 3; ++i)
    Add("TableHome", {{QStringLiteral("Titel2"), QStringLiteral("Eintrag %1").arg(i)},
                      {QStringLiteral("Geparkt"), i == 1}});
  Add("TablewBHome", {{QStringLiteral("Bild"), Picture(1)}});
  Add("TablewBHome", {{QStringLiteral("Bild"), Picture(2)}});
  QStringList seen;
  dm_->SetScrollListener([&](const QString& table, const ScrollState&) { seen << table; });
  RecordSet& home = T("TableHome");
  struct Case {
    int rec;
    bool up, down, parked;
    const char* pictures;
  } cases[] = {{1, false, true, false, "+Bilder (0)"},
               {2, true, true, true, "+Bilder (0)"},
               {3, true, false, false, "+Bilder (2)"}};
  for (const Case& c : cases) {
    home.SetRecNo(c.rec);
    const ScrollState s = dm_->scroll_state(QStringLiteral("TableHome"));
    EXPECT_EQ(s.move_up, c.up) << c.rec;
    EXPECT_EQ(s.move_down, c.down) << c.rec;
    EXPECT_EQ(s.parked, c.parked) << c.rec;
    EXPECT_EQ(s.pictures_caption, QString::fromUtf8(c.pictures)) << c.rec;
    EXPECT_EQ(s.documents_caption, QStringLiteral("+Dateien (0)"));
  }
  EXPECT_TRUE(seen.contains(QStringLiteral("TableHome")));
  // One record: neither move is possible; while generating nothing is recomputed.
  Add("TableLink", {{QStringLiteral("URL"), QStringLiteral("https://example.org")}});
  EXPECT_FALSE(dm_->scroll_state(QStringLiteral("TableLink")).move_up);
  EXPECT_FALSE(dm_->scroll_state(QStringLiteral("TableLink")).move_down);
  dm_->SetGenerating(true);
  seen.clear();
  home.First();
  EXPECT_TRUE(seen.isEmpty());
  EXPECT_EQ(dm_->scroll_state(QStringLiteral("TableHome")).pictures_caption,
            QStringLiteral("+Bilder (2)"));
}

TEST_F(RecordRulesTest, MarkAndClearAllDirtyAndMenuLookups) {
  Add("TableNeu", {{QStringLiteral("Bezeichnung"), QStringLiteral("Polo")}});
  dm_->ClearAllDirty();
  EXPECT_EQ(Count(QStringLiteral("SELECT dirty FROM lay")), 0);
  EXPECT_FALSE(T("TableNeu").AsBoolean(QStringLiteral("dirty")));
  dm_->MarkAllDirty(false);
  EXPECT_EQ(Count(QStringLiteral("SELECT dirty FROM lay")), 1);
  EXPECT_TRUE(T("TableNeu").AsBoolean(QStringLiteral("dirty")));

  RecordSet& menu = T("TableMenu");
  menu.SetRecNo(3);
  const int at = menu.RecNo();
  EXPECT_EQ(dm_->MenuLabel(1), QStringLiteral("Anfahrt"));
  EXPECT_EQ(dm_->MenuLabel(999), QString());
  EXPECT_EQ(dm_->MenuLabelByOrg(QStringLiteral("Gebrauchtwagen")),
            QStringLiteral("Gebrauchtwagen"));
  EXPECT_EQ(dm_->MenuLabelByOrg(QStringLiteral("gibt es nicht")), QString());
  const PageActivity active = dm_->IsPageActive(16);
  EXPECT_TRUE(active.found);
  EXPECT_TRUE(active.active);
  EXPECT_FALSE(dm_->IsPageActive(18).active);
  // An info box links to pages, never to a group heading.
  const auto targets = dm_->LinkableMenuEntries();
  EXPECT_EQ(int(targets.size()), Count(QStringLiteral("SELECT count(*) FROM menu WHERE typ <> 0")));
  EXPECT_GT(targets.size(), 0u);
  for (const auto& [nr, label] : targets) EXPECT_NE(dm_->MenuLabel(nr), QString()) << nr;
  EXPECT_EQ(menu.RecNo(), at);  // lookups never move the cursor
}

TEST_F(RecordRulesTest, PostPendingEditsPackAndClose) {
  RecordSet& allgemein = T("TableAllgemein");
  allgemein.Edit();
  allgemein.SetValue(QStringLiteral("Firma"), QStringLiteral("Autohaus Test"));
  T("TableHome").Append();
  T("TableHome").SetValue(QStringLiteral("Titel2"), QStringLiteral("Neu"));
  EXPECT_EQ(dm_->PostPendingEditsResult(), 6);
  EXPECT_EQ(allgemein.state(), RecordSet::State::kBrowse);
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM home")), 1);

  // Only a table that deleted records left with free pages is rewritten.
  for (int i = 0; i < 40; ++i) {
    T("TableHome").Append();
    T("TableHome").SetValue(QStringLiteral("Titel2"), QStringLiteral("Weg"));
    T("TableHome").SetValue(QStringLiteral("Text"), QString(3000, QLatin1Char('x')));
    T("TableHome").Post();
  }
  const QString branch = base::WithTrailingSeparator(dm_->BranchDirectory());
  const QString home = branch + QStringLiteral("home.adt");
  const QString team = branch + QStringLiteral("team.adt");
  const auto ReadBytes = [](const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  };
  const qint64 full = QFileInfo(home).size();
  EXPECT_EQ(dm_->connection().Execute(QStringLiteral("DELETE FROM home WHERE \"Titel2\" <> 'Neu'")),
            40);
  const QDateTime team_before = QFileInfo(team).lastModified();
  const QByteArray team_bytes = ReadBytes(team);

  base::RecordingProgress progress;
  dm_->PackAllTables(progress);
  EXPECT_EQ(progress.position(), static_cast<int>(SiteTables().size()));
  EXPECT_LT(QFileInfo(home).size(), full / 4);
  EXPECT_EQ(ReadBytes(team), team_bytes);
  EXPECT_EQ(QFileInfo(team).lastModified(), team_before);
  EXPECT_FALSE(T("TableHome").IsOpen());
  // The shell reads the vehicle page labels at exit, after packing.
  EXPECT_EQ(dm_->MenuLabel(17), QStringLiteral("Gebrauchtwagen"));
  dm_->CloseAllTables();
  EXPECT_EQ(dm_->MenuLabel(17), QString());
  EXPECT_FALSE(dm_->IsConnected());
  dm_->OpenAllTables();
  EXPECT_TRUE(dm_->IsConnected());
  EXPECT_EQ(T("TableAllgemein").AsString(QStringLiteral("Firma")), QStringLiteral("Autohaus Test"));
  EXPECT_FALSE(T("TableAC").IsOpen());  // opened by the campaign data when needed
}

TEST_F(RecordRulesTest, PostPendingEditsKeepsAPictureEditBesideAnEditOfItsMaster) {
  Add("TableNeu", {{QStringLiteral("Bezeichnung"), QStringLiteral("Golf")}});
  Add("TablewNeu", {{QStringLiteral("Bild-Pfad"), QStringLiteral("alt.jpg")}});
  RecordSet& neu = T("TableNeu");
  RecordSet& wneu = T("TablewNeu");
  neu.Edit();
  neu.SetValue(QStringLiteral("Farbe"), QStringLiteral("blau"));
  wneu.Edit();
  wneu.SetValue(QStringLiteral("Bild-Pfad"), QStringLiteral("neu.jpg"));
  dm_->PostPendingEditsResult();
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM neu WHERE Farbe = 'blau'")), 1);
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM wneu WHERE \"Bild-Pfad\" = 'neu.jpg'")), 1);
  EXPECT_EQ(wneu.state(), RecordSet::State::kBrowse);
}

TEST_F(RecordRulesTest, CreationRaisesAnUnversionedSetAndNamesEveryTable) {
  EXPECT_EQ(StoredSchemaVersion(*settings_), kSchemaVersion);
  const QStringList names = dm_->TableObjectNames();
  EXPECT_EQ(names.size(), static_cast<int>(SiteTables().size()));
  for (const char* n : {"TablewBTop14", "TablewDTopsec1", "TableG", "TableTeaserRechts",
                        "TableTopSec1Key", "TablewBBG1", "TablePreset"})
    EXPECT_TRUE(names.contains(QString::fromLatin1(n))) << n;
  EXPECT_EQ(dm_->ObjectNameOf(QStringLiteral("tl.adt")), QStringLiteral("TableTeaserLinks"));
  EXPECT_THROW(dm_->Table(QStringLiteral("TableGibtEsNicht")), Error);
}

}  // namespace
}  // namespace karvista::store::testing
