#include <QDir>
#include <QFile>

#include "base/error.h"
#include "data_module_fixture.h"

namespace karvista::store::testing {
namespace {

using Kind = base::ScriptedInteraction::Kind;

class BranchTest : public DataModuleTest {};

TEST_F(BranchTest, TheFirstBranchOpensWithItsCaptionAndAHiddenMenu) {
  EXPECT_EQ(dm_->current_branch().number, 1);
  EXPECT_EQ(dm_->CurrentBranchIdentifier(), kFirstId);
  EXPECT_EQ(dm_->CustomerNumber(), QStringLiteral("10001"));
  EXPECT_EQ(QDir(dm_->connection().directory()), QDir(dir_.File(QStringLiteral("10001"))));
  EXPECT_EQ(view_.caption, QStringLiteral("Karvista 3.09.0 : 10001HAUPTSITZ001 Hauptsitz"));
  EXPECT_EQ(view_.checked, QStringLiteral("Hauptsitz"));
  EXPECT_EQ(dm_->BranchListEntries(), QStringList{QStringLiteral("10001HAUPTSITZ001:Hauptsitz")});
  EXPECT_FALSE(view_.menu_visible);
  EXPECT_TRUE(QFile::exists(dir_.File(QStringLiteral("10001/menu.adt"))));
}

TEST_F(BranchTest, ASecondBranchCopiesTheCurrentDataWithEveryContentRecordDirty) {
  RecordSet& geb = T("TableGeb");
  geb.Append();
  geb.SetValue(QStringLiteral("Bezeichnung"), QStringLiteral("Passat Variant"));
  ASSERT_TRUE(geb.Post());
  T("TablewGeb").Append();
  T("TablewGeb").SetValue(QStringLiteral("Bild"), QByteArray("JPEG"));
  ASSERT_TRUE(T("TablewGeb").Post());
  dm_->ClearAllDirty();

  dm_->CreateBranch(kSecondId, QStringLiteral("Nordstadt"), /*empty_data=*/false);

  EXPECT_TRUE(interaction_.texts().contains(kBranchRegisteredText));
  EXPECT_EQ(dm_->current_branch().number, 2);
  EXPECT_EQ(QDir(dm_->connection().directory()), QDir(dir_.File(QStringLiteral("10002"))));
  EXPECT_EQ(settings_->ReadString(QStringLiteral("Allgemein"), QStringLiteral("Letzte Filiale"),
                                  QString()),
            QStringLiteral("2"));
  EXPECT_EQ(settings_->ReadInteger(QStringLiteral("Allgemein"), QStringLiteral("Anzahl"), 0), 2);
  EXPECT_EQ(view_.menu, (QStringList{QStringLiteral("Hauptsitz"), QStringLiteral("Nordstadt")}));
  EXPECT_TRUE(view_.menu_visible);
  EXPECT_EQ(view_.checked, QStringLiteral("Nordstadt"));
  EXPECT_EQ(view_.caption, QStringLiteral("Karvista 3.09.0 : 10002NORDSTADT002 Nordstadt"));
  EXPECT_EQ(site_cleared_, 1);
  EXPECT_GE(view_.reloads, 1);
  // The copy holds the car and its picture, and the whole new site is to be uploaded.
  EXPECT_EQ(T("TableGeb").AsString(QStringLiteral("Bezeichnung")),
            QStringLiteral("Passat Variant"));
  for (const char* t : {"geb", "wgeb", "lay", "anfahrt"})
    EXPECT_EQ(dm_->connection()
                  .Query(QStringLiteral("SELECT count(*) FROM %1 WHERE dirty = 0").arg(t))
                  .front()
                  .At(0)
                  .toInt(),
              0)
        << t;
  // The first branch keeps its clean state.
  Connection first(dir_.File(QStringLiteral("10001")));
  first.Connect();
  EXPECT_EQ(first.Query(QStringLiteral("SELECT dirty FROM geb")).front().At(0).toInt(), 0);
  // With the all-directories flag every branch and the template are marked.
  Connection templates(dir_.path());
  templates.Connect();
  templates.Execute(QStringLiteral("UPDATE lay SET dirty = 0"));
  dm_->MarkAllDirty(true);
  EXPECT_EQ(first.Query(QStringLiteral("SELECT dirty FROM geb")).front().At(0).toInt(), 1);
  EXPECT_EQ(templates.Query(QStringLiteral("SELECT dirty FROM lay")).front().At(0).toInt(), 1);
}

TEST_F(BranchTest, AnEmptyBranchStartsFromTheTemplate) {
  T("TableNeu").Append();
  ASSERT_TRUE(T("TableNeu").Post());
  dm_->CreateBranch(kSecondId, QStringLiteral("Nordstadt"), /*empty_data=*/true);
  EXPECT_TRUE(T("TableNeu").IsEmpty());
}

TEST_F(BranchTest, RefusalsWriteNothing) {
  const QByteArray before = dir_.Read(QStringLiteral("Qel.dat"));
  struct Case {
    const char* identifier;
    const char* name;
    const char* text;  // nullptr: the form of the identifier
    BranchRefusal::Field field;
  } cases[] = {
      {"../../x", "Neu", nullptr, BranchRefusal::Field::kIdentifier},
      {"../../xxxxxxxxxxx", "Neu", nullptr, BranchRefusal::Field::kIdentifier},
      {"1000/NORDSTADT002", "Neu", nullptr, BranchRefusal::Field::kIdentifier},
      {"1000ÄNORDSTADT002", "Neu", nullptr, BranchRefusal::Field::kIdentifier},
      {"10002NORDSTADT", "Neu", nullptr, BranchRefusal::Field::kIdentifier},
      {"10002NORDSTADT0022", "Neu", nullptr, BranchRefusal::Field::kIdentifier},
      {"10001HAUPTSITZ001", "Neu", "Eine Filiale mit dieser Kennung ist bereits registriert",
       BranchRefusal::Field::kIdentifier},
      {"10002NORDSTADT002", "HAUPTSITZ", "Eine Filiale mit diesem Namen ist bereits registriert",
       BranchRefusal::Field::kName},
      {"10002NORDSTADT002", "hauptsitz", "Eine Filiale mit diesem Namen ist bereits registriert",
       BranchRefusal::Field::kName},
  };
  for (const Case& c : cases) {
    try {
      dm_->CreateBranch(QString::fromUtf8(c.identifier), QString::fromUtf8(c.name), false);
      ADD_FAILURE() << c.identifier << " was accepted";
    } catch (const BranchRefusal& refusal) {
      EXPECT_EQ(refusal.field(), c.field) << c.identifier;
      if (c.text) {
        EXPECT_EQ(refusal.message(), QString::fromUtf8(c.text)) << c.identifier;
      }
    }
  }
  EXPECT_EQ(dir_.Read(QStringLiteral("Qel.dat")), before);
  EXPECT_EQ(QDir(dir_.path()).entryList({QStringLiteral("1000*")}, QDir::Dirs),
            QStringList{QStringLiteral("10001")});
  EXPECT_FALSE(QDir(dir_.path() + QStringLiteral("../../x")).exists() &&
               QDir(dir_.path() + QStringLiteral("../../x")).entryList().contains("menu.adt"));
  EXPECT_TRUE(dm_->IsConnected());
  EXPECT_TRUE(T("TableNeu").IsOpen());
}

TEST_F(BranchTest, ABranchWhoseDirectoryCannotBeMadeIsNotRegistered) {
  // A plain file stands where the directory of the new branch would go.
  dir_.Write("10002", "kein Verzeichnis");
  const QByteArray before = dir_.Read(QStringLiteral("Qel.dat"));
  EXPECT_THROW(dm_->CreateBranch(kSecondId, QStringLiteral("Nordstadt"), false), Error);
  EXPECT_EQ(dir_.Read(QStringLiteral("Qel.dat")), before);
  EXPECT_EQ(RegisteredBranchCount(*settings_), 1);
  EXPECT_EQ(dm_->current_branch().number, 1);
  EXPECT_TRUE(T("TableNeu").IsOpen());
}

TEST_F(BranchTest, LetzteFilialeOpensTheRightBranchAtTheNextStart) {
  dm_->CreateBranch(kSecondId, QStringLiteral("Nordstadt"), false);
  dm_->SwitchBranch(QStringLiteral("Hauptsitz"));
  EXPECT_EQ(dm_->current_branch().number, 1);
  dm_->SwitchBranch(QStringLiteral("Nordstadt"));
  dm_.reset();
  Open();
  EXPECT_EQ(dm_->current_branch().number, 2);
  EXPECT_EQ(QDir(dm_->connection().directory()), QDir(dir_.File(QStringLiteral("10002"))));
  EXPECT_TRUE(T("TableMenu").IsOpen());
}

TEST_F(BranchTest, ARenameChangesTheMenuAtOnceAndTheCaptionAfterTheNextSwitch) {
  dm_->CreateBranch(kSecondId, QStringLiteral("Nordstadt"), false);
  interaction_.Clear();
  dm_->RenameBranch(kSecondId, QStringLiteral("Nordstadt-Mitte"));
  EXPECT_EQ(interaction_.texts(), QStringList{kBranchRenamedText});
  EXPECT_EQ(view_.menu,
            (QStringList{QStringLiteral("Hauptsitz"), QStringLiteral("Nordstadt-Mitte")}));
  EXPECT_EQ(view_.checked, QStringLiteral("Nordstadt-Mitte"));
  EXPECT_EQ(view_.caption, QStringLiteral("Karvista 3.09.0 : 10002NORDSTADT002 Nordstadt"));
  EXPECT_EQ(dm_->BranchListEntries().at(1), QStringLiteral("10002NORDSTADT002:Nordstadt-Mitte"));

  // A name that another branch carries stays refused here too.
  EXPECT_THROW(dm_->RenameBranch(kSecondId, QStringLiteral("HAUPTSITZ")), BranchRefusal);

  dm_->SwitchBranch(QStringLiteral("Hauptsitz"));
  dm_->SwitchBranch(QStringLiteral("Nordstadt-Mitte"));
  EXPECT_EQ(view_.caption, QStringLiteral("Karvista 3.09.0 : 10002NORDSTADT002 Nordstadt-Mitte"));
}

TEST_F(BranchTest, ASwitchToABranchWithoutTablesStaysOnTheCurrentOne) {
  // A branch registered by hand in Qel.dat whose directory holds no tables.
  settings_->WriteString(QStringLiteral("Allgemein"), QStringLiteral("SN2"), kSecondId);
  settings_->WriteString(QStringLiteral("Allgemein"), QStringLiteral("Name2"),
                         QStringLiteral("Nordstadt"));
  settings_->WriteInteger(QStringLiteral("Allgemein"), QStringLiteral("Anzahl"), 2);
  ASSERT_TRUE(QDir().mkpath(dir_.File(QStringLiteral("10002"))));
  Add("TableGeb", {{QStringLiteral("Bezeichnung"), QStringLiteral("Passat")}});
  EXPECT_THROW(dm_->SwitchBranch(QStringLiteral("Nordstadt")), Error);
  EXPECT_EQ(dm_->current_branch().number, 1);
  EXPECT_EQ(QDir(dm_->connection().directory()), QDir(dir_.File(QStringLiteral("10001"))));
  EXPECT_EQ(view_.caption, QStringLiteral("Karvista 3.09.0 : 10001HAUPTSITZ001 Hauptsitz"));
  EXPECT_EQ(view_.checked, QStringLiteral("Hauptsitz"));
  for (const QString& name : dm_->TableObjectNames())
    if (name != QStringLiteral("TableAC") && name != QStringLiteral("TableAR")) {
      EXPECT_TRUE(dm_->Table(name).IsOpen()) << name.toStdString();
    }
  EXPECT_EQ(T("TableGeb").AsString(QStringLiteral("Bezeichnung")), QStringLiteral("Passat"));
  EXPECT_EQ(settings_->ReadString(QStringLiteral("Allgemein"), QStringLiteral("Letzte Filiale"),
                                  QStringLiteral("1")),
            QStringLiteral("1"));
  EXPECT_EQ(site_cleared_, 0);
}

TEST_F(BranchTest, TheMenuFilterFollowsTheLayoutAfterASwitch) {
  dm_->CreateBranch(kSecondId, QStringLiteral("Nordstadt"), false);
  RecordSet& lay = T("TableLay");
  lay.Edit();
  lay.SetValue(QStringLiteral("layout"), QStringLiteral("Modern Quer"));
  ASSERT_TRUE(lay.Post());
  dm_->SwitchBranch(QStringLiteral("Hauptsitz"));
  dm_->SwitchBranch(QStringLiteral("Nordstadt"));
  EXPECT_EQ(T("TableMenu").filter(), QString());
  dm_->SwitchBranch(QStringLiteral("Hauptsitz"));  // template layout "Modern Normal"
  EXPECT_EQ(T("TableMenu").filter(), QStringLiteral("typ <> 0"));
  EXPECT_FALSE(T("TableMenu").Locate(QStringLiteral("nr"), 48));
}

TEST_F(BranchTest, AnOlderSchemaIsRaisedInTheWaitWindowBeforeAnyTableOpens) {
  dm_.reset();
  settings_->WriteInteger(QStringLiteral("Allgemein"), QStringLiteral("Version"), 3070);
  QStringList log;
  SiteDataModule::Options o;
  o.program_directory = dir_.path();
  o.wait_window = [&]() -> std::unique_ptr<base::Progress> {
    log << QStringLiteral("wait");
    return std::make_unique<base::RecordingProgress>();
  };
  o.schema_upgrade = [&](base::Progress&) {
    log << QStringLiteral("upgrade");
    settings_->WriteInteger(QStringLiteral("Allgemein"), QStringLiteral("Version"), kSchemaVersion);
  };
  {
    SiteDataModule first(*settings_, o);
    EXPECT_TRUE(first.Table(QStringLiteral("TableNeu")).IsOpen());
  }
  EXPECT_EQ(log, (QStringList{QStringLiteral("wait"), QStringLiteral("upgrade")}));
  // At the current schema the chain is still asked, without the WaitWindow: it refuses a
  // newer release's data and puts right what a killed process left, then does nothing.
  SiteDataModule again(*settings_, o);
  EXPECT_EQ(log, (QStringList{QStringLiteral("wait"), QStringLiteral("upgrade"),
                              QStringLiteral("upgrade")}));
}

TEST(BranchSettings, AHandEditedIdentifierNeverReachesAPath) {
  karvista::testing::TempDir dir;
  base::IniFile settings(dir.File(QStringLiteral("Qel.dat")));
  settings.WriteString(QStringLiteral("Allgemein"), QStringLiteral("SN1"),
                       QStringLiteral("../..HAUPTSITZ001"));
  settings.WriteString(QStringLiteral("Allgemein"), QStringLiteral("Name1"), QStringLiteral("X"));
  SiteDataModule::Options o;
  o.program_directory = dir.path();
  EXPECT_THROW(SiteDataModule(settings, o), Error);
}

TEST(BranchSettings, HttpsIsOffForAnOldBranchAndOnForANewOne) {
  karvista::testing::TempDir dir;
  base::IniFile settings(dir.File(QStringLiteral("Qel.dat")));
  const QString section = QStringLiteral("Allgemein");
  // A branch from before the setting: its key is missing, its site stays on "http://".
  settings.WriteString(section, QStringLiteral("SN1"), QStringLiteral("11111ALTEFILIALE1"));
  settings.WriteString(section, QStringLiteral("Name1"), QStringLiteral("Alt"));
  settings.WriteString(section, QStringLiteral("url1"), QStringLiteral("www.alt.example"));
  EXPECT_FALSE(ReadBranch(settings, 1).https);
  EXPECT_EQ(ReadBranch(settings, 1).Scheme(), QStringLiteral("http://"));

  RegisterBranch(settings, dir.path(), QStringLiteral("22222NEUEFILIALE2"), QStringLiteral("Neu"),
                 dir.path(), [](const QString&) {});
  EXPECT_TRUE(ReadBranch(settings, 2).https);
  EXPECT_EQ(ReadBranch(settings, 2).Scheme(), QStringLiteral("https://"));
  EXPECT_FALSE(BranchHttps(settings, 1));

  // The window's check box: each branch keeps its own value in the file.
  SetBranchHttps(settings, QStringLiteral("11111ALTEFILIALE1"), true);
  SetBranchHttps(settings, QStringLiteral("22222NEUEFILIALE2"), false);
  const base::IniFile reread(dir.File(QStringLiteral("Qel.dat")));
  EXPECT_TRUE(BranchHttps(reread, 1));
  EXPECT_FALSE(BranchHttps(reread, 2));
  EXPECT_EQ(reread.ReadString(section, QStringLiteral("url1"), QString()),
            QStringLiteral("www.alt.example"));
  EXPECT_THROW(SetBranchHttps(settings, QStringLiteral("99999UNBEKANNT999"), true), BranchRefusal);
}

TEST(BranchSettings, CopyTableSetReportsEachFailureAndGoesOn) {
  karvista::testing::TempDir from, to;
  for (const char* f : {"neu.adt", "neu.adi", "neu.adm", "ads_err.adt", "geb.adt", "notes.txt"})
    from.Write(QString::fromLatin1(f), QByteArray("new"));
  to.Write(QStringLiteral("geb.adt"), QByteArray("kept"));
  QDir(to.path()).mkdir(QStringLiteral("neu.adi"));  // a file that cannot be replaced
  QStringList reported;
  const int failures =
      CopyTableSetReporting(from.path(), to.path(), true, [&](const QString& t) { reported << t; });
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(reported, QStringList{QStringLiteral("Fehler beim Dateikopieren. Fehlercode 1")});
  EXPECT_EQ(to.Read(QStringLiteral("neu.adt")), QByteArray("new"));
  EXPECT_EQ(to.Read(QStringLiteral("neu.adm")), QByteArray("new"));
  EXPECT_EQ(to.Read(QStringLiteral("geb.adt")), QByteArray("new"));
  EXPECT_FALSE(QFile::exists(to.File(QStringLiteral("ads_err.adt"))));
  EXPECT_FALSE(QFile::exists(to.File(QStringLiteral("notes.txt"))));
  // Without overwrite an existing file stays.
  to.Write(QStringLiteral("geb.adt"), QByteArray("kept"));
  CopyTableSetReporting(from.path(), to.path(), false, [&](const QString& t) { reported << t; });
  EXPECT_EQ(to.Read(QStringLiteral("geb.adt")), QByteArray("kept"));
}

}  // namespace
}  // namespace karvista::store::testing
