#include "store/schema_upgrade.h"

#include <crypt.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <memory>

#include "base/error.h"
#include "generator/server_files.h"
#include "richtext/font_conversion.h"
#include "schema_signature.h"
#include "store/connection.h"
#include "store/schema.h"
#include "store/sqlite_db.h"
#include "store/table_lock.h"
#include "store/upgrade_steps.h"
#include "store/user_table.h"
#include "upgrade_fixture.h"

namespace karvista::store {
namespace {

using testing::LegacyInstallation;

const QString kSection = QStringLiteral("Allgemein");

UpgradeServices RealServices() {
  return {&richtext::ConvertRichTextFontsInText, &generator::BcryptHash};
}

Rows Read(const QString& dir, const QString& sql) {
  Connection c(dir);
  c.Connect();
  return c.Query(sql);
}

// Exactly the tables of the catalogue are there, each with exactly its fields and indexes.
void ExpectCurrentSchema(const QString& dir) {
  const QStringList differences = testing::SchemaDifferences(
      testing::SignatureOf(SiteTables()), QStringLiteral("the catalogue"),
      testing::SignatureOnDisk(dir), QStringLiteral("the files on disk"));
  EXPECT_TRUE(differences.isEmpty()) << differences.join(QLatin1Char('\n')).toStdString();
}

QStringList Captions(const base::RecordingProgress& progress) {
  QStringList out;
  for (const QString& call : progress.calls())
    if (call.startsWith(QStringLiteral("caption ")) || call.startsWith(QStringLiteral("max ")))
      out << call;
  return out;
}

QStringList ExpectedCaptions(int first) {
  const int maxima[] = {3, 1, 41, 54, 61, 3};
  QStringList out;
  for (int i = first; i < 6; ++i)
    out << QStringLiteral("caption Updates auf V%1 werden verarbeitet")
               .arg(SchemaUpgrade::StepNames().at(i))
        << QStringLiteral("max %1").arg(maxima[i]);
  return out;
}

QMap<QString, QByteArray> TablesOnly(QMap<QString, QByteArray> files) {
  files.remove(QStringLiteral("Qel.dat"));
  return files;
}

// What every data directory holds after the chain, whichever release it started from.
void ExpectUpgraded(const LegacyInstallation& inst) {
  EXPECT_FALSE(QFileInfo::exists(inst.program_directory() + QStringLiteral("temp/upgrade")));
  for (const QString& dir : inst.data_directories()) {
    SCOPED_TRACE(dir.toStdString());
    ExpectCurrentSchema(dir);
    for (const char* old : {"top", "topn", "wtopn", "topg", "wtopg"})
      EXPECT_FALSE(QFileInfo::exists(dir + QLatin1String(old) + QStringLiteral(".adt")));
    EXPECT_TRUE(QDir(dir)
                    .entryList({QStringLiteral("wuf.*")}, QDir::Files)
                    .contains(QStringLiteral("wuf.adt")));
    EXPECT_EQ(QDir(dir).entryList({QStringLiteral("wuf.*")}, QDir::Files).size(), 2);  // adt, adi

    const Rows menu = Read(dir, QStringLiteral("SELECT * FROM \"menu\""));
    auto entry = [&](const QString& org) -> const Row* {
      const Row* found = nullptr;
      int count = 0;
      for (const Row& r : menu)
        if (r.String(QStringLiteral("Org")) == org) found = &r, ++count;
      EXPECT_EQ(count, 1) << org.toStdString();
      return found;
    };
    for (int i = 13; i <= 14; ++i) {
      const Row* r = entry(QStringLiteral("Topangebote %1").arg(i));
      ASSERT_TRUE(r);
      EXPECT_EQ(r->Int(QStringLiteral("nr")), 27 + i);
      EXPECT_EQ(r->Int(QStringLiteral("typ")), 4);
      EXPECT_TRUE(r->Bool(QStringLiteral("angebote")));
      EXPECT_FALSE(r->Bool(QStringLiteral("autos")));
    }
    for (int i = 11; i <= 14; ++i) {
      const Row* r = entry(QStringLiteral("Link %1").arg(i));
      ASSERT_TRUE(r);
      EXPECT_EQ(r->Int(QStringLiteral("nr")), 33 + i);
      EXPECT_EQ(r->Int(QStringLiteral("typ")), 3);
    }
    ASSERT_TRUE(entry(QStringLiteral("Hauptmenu 6")));
    EXPECT_EQ(entry(QStringLiteral("Hauptmenu 6"))->Int(QStringLiteral("typ")), 0);
    ASSERT_TRUE(entry(QStringLiteral("Anfahrtsskizze")));
    for (const Row& r : menu) {
      EXPECT_NE(r.String(QStringLiteral("Org")), QStringLiteral("Anfahrtskizze"));
      const qint64 nr = r.Int(QStringLiteral("nr"));
      if (nr == 23 || nr == 36 || nr == 37) {
        EXPECT_EQ(r.Int(QStringLiteral("typ")), 1);
      }
    }

    for (const Row& r : Read(dir, QStringLiteral("SELECT \"ds\" FROM \"allgemein\""))) {
      EXPECT_TRUE(r.String(QStringLiteral("ds"))
                      .startsWith(QStringLiteral("Wir speichern nichts. ") + CookieParagraph() +
                                  QStringLiteral(" Danke.")));
    }
    for (const auto& [table, field] : std::vector<std::pair<QString, QString>>{
             {QStringLiteral("home"), QStringLiteral("Text")},
             {QStringLiteral("neu"), QStringLiteral("Beschreibung")},
             {QStringLiteral("link"), QStringLiteral("Text")}}) {
      for (const Row& r : Read(dir, QStringLiteral("SELECT * FROM \"%1\"").arg(table))) {
        const QString text = r.String(field);
        EXPECT_FALSE(text.contains(QStringLiteral("MS Sans Serif"), Qt::CaseInsensitive));
        EXPECT_TRUE(text.contains(QStringLiteral("Arial"))) << text.toStdString();
      }
    }
    for (const Row& r : Read(dir, QStringLiteral("SELECT \"Bl\" FROM \"home\"")))
      EXPECT_EQ(r.String(QStringLiteral("Bl")), QStringLiteral("Mitte"));
    const Rows top1 = Read(dir, QStringLiteral("SELECT \"Titel\" FROM \"top1\""));
    ASSERT_EQ(top1.size(), 1u);
    EXPECT_EQ(top1[0].String(QStringLiteral("Titel")), QStringLiteral("Erstes Angebot"));
    EXPECT_EQ(Read(dir, QStringLiteral("SELECT * FROM \"wtop5\"")).size(), 1u);
  }
}

// --- which steps run ----------------------------------------------------------------------

struct StartCase {
  int version;
  int first_step;
};

class FirstStepTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(FirstStepTest, RunsEveryLaterStepInOrderOnEveryDirectory) {
  LegacyInstallation inst({.version = GetParam().version});
  base::RecordingProgress progress;
  const UpgradeOutcome outcome =
      RunSchemaUpgrade(inst.program_directory(), inst.settings(), progress, RealServices());

  EXPECT_EQ(outcome.stored_version, GetParam().version);
  EXPECT_EQ(outcome.steps, SchemaUpgrade::StepNames().mid(GetParam().first_step));
  EXPECT_EQ(Captions(progress), ExpectedCaptions(GetParam().first_step));
  EXPECT_EQ(outcome.directories, inst.data_directories());
  EXPECT_TRUE(outcome.version_written);
  EXPECT_EQ(inst.settings().ReadInteger(kSection, QStringLiteral("Version"), 0), kSchemaVersion);
  ExpectUpgraded(inst);

  // 3.07 marks the whole site for upload; releases after it had uploaded already.
  const bool marked = GetParam().first_step <= 3;
  for (const QString& dir : inst.data_directories())
    for (const char* t : {"neu", "home", "link", "top1", "wtop5", "lay"})
      for (const Row& r : Read(dir, QStringLiteral("SELECT \"dirty\" FROM \"%1\"").arg(t)))
        EXPECT_EQ(r.Bool(QStringLiteral("dirty")), marked) << t;

  // A second run finds the current version and does nothing.
  base::RecordingProgress again;
  EXPECT_TRUE(RunSchemaUpgrade(inst.program_directory(), inst.settings(), again, RealServices())
                  .steps.isEmpty());
  EXPECT_TRUE(again.calls().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Versions, FirstStepTest,
                         ::testing::Values(StartCase{304, 0}, StartCase{305, 1}, StartCase{3051, 2},
                                           StartCase{3060, 3}, StartCase{3070, 4}));

TEST(SchemaUpgradeTest, EachStoredVersionEntersAtItsStep) {
  const std::vector<std::pair<int, int>> cases{
      {154, -1},  {300, -1}, {303, -1},  {304, 0},  {305, 1},   {306, -1},  {3050, -1},
      {3051, 2},  {3052, 2}, {3053, 2},  {3054, 2}, {3055, -1}, {3060, 3},  {3061, 3},
      {3062, -1}, {3070, 4}, {3071, -1}, {3080, 5}, {3081, -1}, {3090, -1}, {9999, -1}};
  for (const auto& [version, step] : cases)
    EXPECT_EQ(SchemaUpgrade::FirstStepFor(version), step) << version;
}

bool Verifies(const QString& password, const QString& hash) {
  auto data = std::make_unique<crypt_data>();
  const QByteArray h = hash.toLatin1();
  const char* out =
      crypt_rn(password.toUtf8().constData(), h.constData(), data.get(), sizeof(crypt_data));
  return out && h == out;
}

// 3.09: a 3.08 table set keeps the protected page's passwords in clear in a column too narrow
// for a hash. After the step every directory holds the whole hash of each password (the old
// length would have cut it to 50 characters) and an empty Info.
TEST(SchemaUpgradeTest, Step309HashesTheClearPasswordsInEveryDirectory) {
  LegacyInstallation inst({.version = 3080});
  for (const QString& dir : inst.data_directories()) {
    Connection c(dir);
    c.Connect();
    c.Execute(
        QStringLiteral("INSERT INTO tops1key (Login, Passwort) VALUES ('anna', 'Sonne24'), "
                       "('bert', ''), ('carl', 'Regen7')"));
  }
  base::NullProgress progress;
  const UpgradeOutcome outcome =
      RunSchemaUpgrade(inst.program_directory(), inst.settings(), progress, RealServices());
  EXPECT_EQ(outcome.steps, QStringList{QStringLiteral("3.09")});
  for (const QString& dir : inst.data_directories()) {
    const Rows rows =
        Read(dir, QStringLiteral("SELECT Login, Passwort, Info FROM tops1key ORDER BY Login"));
    ASSERT_EQ(rows.size(), 3u) << dir.toStdString();
    EXPECT_TRUE(IsPasswordHash(rows[0].String(QStringLiteral("Passwort"))));
    EXPECT_TRUE(Verifies(QStringLiteral("Sonne24"), rows[0].String(QStringLiteral("Passwort"))));
    EXPECT_EQ(rows[1].String(QStringLiteral("Passwort")), QString());  // nothing to hash
    EXPECT_TRUE(Verifies(QStringLiteral("Regen7"), rows[2].String(QStringLiteral("Passwort"))));
    EXPECT_EQ(rows[0].String(QStringLiteral("Info")), QString());
  }
  // A hash written after the upgrade keeps its whole length.
  Connection c(inst.branch_directory(1));
  c.Connect();
  const QString hash = generator::BcryptHash(QStringLiteral("Wind3"));
  c.Execute(QStringLiteral("INSERT INTO tops1key (Login, Passwort, Info) VALUES ('dora', :h, "
                           "'Werkstatt Süd')"),
            {{QStringLiteral("h"), hash}});
  EXPECT_EQ(Read(inst.branch_directory(1),
                 QStringLiteral("SELECT Passwort FROM tops1key WHERE Login = 'dora'"))
                .front()
                .String(QStringLiteral("Passwort")),
            hash);
}

// Without the hashing service the step cannot keep its promise: it fails, and nothing changed.
TEST(SchemaUpgradeTest, Step309WithoutHashingChangesNothing) {
  LegacyInstallation inst({.version = 3080});
  {
    Connection c(inst.branch_directory(2));
    c.Connect();
    c.Execute(QStringLiteral("INSERT INTO tops1key (Login, Passwort) VALUES ('anna', 'Sonne24')"));
  }
  const auto before = inst.Snapshot();
  base::NullProgress progress;
  UpgradeServices fonts_only;
  fonts_only.convert_fonts = &richtext::ConvertRichTextFontsInText;
  EXPECT_THROW(RunSchemaUpgrade(inst.program_directory(), inst.settings(), progress, fonts_only),
               Error);
  EXPECT_EQ(inst.Snapshot(), before);
}

struct NoStepCase {
  int stored;  // 0: no entry
  int afterwards;
};

class NoStepTest : public ::testing::TestWithParam<NoStepCase> {};

TEST_P(NoStepTest, RunsNoStepAndRaisesOnlyOlderVersions) {
  LegacyInstallation inst({.version = GetParam().stored, .table_version = 3070});
  const auto before = TablesOnly(inst.Snapshot());
  base::RecordingProgress progress;
  const UpgradeOutcome outcome =
      RunSchemaUpgrade(inst.program_directory(), inst.settings(), progress, RealServices());
  EXPECT_TRUE(outcome.steps.isEmpty());
  EXPECT_TRUE(progress.calls().isEmpty());
  EXPECT_EQ(inst.settings().ReadInteger(kSection, QStringLiteral("Version"), 0),
            GetParam().afterwards);
  EXPECT_EQ(outcome.version_written, GetParam().stored < kSchemaVersion);
  EXPECT_EQ(TablesOnly(inst.Snapshot()), before);
}

INSTANTIATE_TEST_SUITE_P(Versions, NoStepTest,
                         ::testing::Values(NoStepCase{0, 3090}, NoStepCase{154, 3090},
                                           NoStepCase{300, 3090}, NoStepCase{3055, 3090},
                                           NoStepCase{3071, 3090}, NoStepCase{3090, 3090}));
// A newer release's Version is refused rather than run: UpgradeCliTest.ANewerOrUnreadable...

// --- what the steps do --------------------------------------------------------------------

TEST(SchemaUpgradeTest, DistributesTablesButKeepsABranchsOwnTermin) {
  LegacyInstallation inst({.version = 3051, .branch_own_termin = true});
  base::NullProgress progress;
  RunSchemaUpgrade(inst.program_directory(), inst.settings(), progress, RealServices());
  const auto texts = [&](int branch) {
    QStringList out;
    for (const Row& r : Read(inst.branch_directory(branch), QStringLiteral("SELECT * FROM termin")))
      out << r.String(QStringLiteral("Text"));
    return out;
  };
  EXPECT_EQ(texts(1), QStringList{QStringLiteral("Eigener Termin")});
  EXPECT_EQ(texts(2), QStringList{QStringLiteral("Vorlage")});
  for (int b : {1, 2}) {
    const Rows ac = Read(inst.branch_directory(b), QStringLiteral("SELECT * FROM ac"));
    ASSERT_EQ(ac.size(), 1u);
    EXPECT_EQ(ac[0].String(QStringLiteral("Name")), QStringLiteral("Aktion"));
    EXPECT_TRUE(Read(inst.branch_directory(b), QStringLiteral("SELECT * FROM ar")).empty());
  }
}

TEST(SchemaUpgradeTest, Step306MergesTheMediaFlagsAndAddsTheFourthBackground) {
  LegacyInstallation inst({.version = 3054});
  base::NullProgress progress;
  RunSchemaUpgrade(inst.program_directory(), inst.settings(), progress, RealServices());
  for (const QString& dir : inst.data_directories()) {
    SCOPED_TRACE(dir.toStdString());
    QList<bool> merged;
    for (const Row& r : Read(dir, QStringLiteral("SELECT * FROM allgemein ORDER BY rowid"))) {
      merged << r.Bool(QStringLiteral("MPlakatFilmRadio"));
      EXPECT_FALSE(r.Has(QStringLiteral("MP")));
      EXPECT_FALSE(r.Has(QStringLiteral("MFilm")));
      EXPECT_FALSE(r.Has(QStringLiteral("MRadio")));
    }
    // Records: none set, MFilm, MRadio, MP.
    EXPECT_EQ(merged, (QList<bool>{false, true, true, true}));
    for (const char* t : {"lay", "presets"}) {
      for (const Row& r : Read(dir, QStringLiteral("SELECT * FROM %1").arg(QLatin1String(t)))) {
        EXPECT_EQ(r.String(QStringLiteral("BGGL")), QStringLiteral("wiederholen"));
        EXPECT_EQ(r.String(QStringLiteral("BGGV")), QStringLiteral("Zentriert"));
        EXPECT_EQ(r.String(QStringLiteral("BGGH")), QStringLiteral("Zentriert"));
        EXPECT_TRUE(r.IsNull(QStringLiteral("BildBGG")));
        EXPECT_EQ(r.IsNull(QStringLiteral("Bild-PfadBGG")), QLatin1String(t) == "lay");
        for (const char* flag : {"reheader", "remenu", "remenubuttons", "reinfobox",
                                 "reinfoboxheader", "refooter", "reimages", "reinfoimages"}) {
          EXPECT_FALSE(r.IsNull(QLatin1String(flag)));
          EXPECT_FALSE(r.Bool(QLatin1String(flag)));
        }
      }
    }
  }
}

TEST(SchemaUpgradeTest, Step308GivesEveryLayoutRecordItsOwnBorderValues) {
  LegacyInstallation inst({.version = 3070});
  base::NullProgress progress;
  RunSchemaUpgrade(inst.program_directory(), inst.settings(), progress, RealServices());
  for (const QString& dir : inst.data_directories()) {
    for (const char* t : {"lay", "presets"}) {
      const Rows rows = Read(dir, QStringLiteral("SELECT * FROM %1").arg(QLatin1String(t)));
      ASSERT_EQ(rows.size(), QLatin1String(t) == "lay" ? 1u : 3u);
      for (const Row& r : rows) {
        // The fixture derives every former value from the top border width n.
        const qint64 n = r.Int(QStringLiteral("RandMenuObenDicke"));
        const QString top_colour = QStringLiteral("#00000%1").arg(n);
        const QString sub_colour = QStringLiteral("#1%1ff00").arg(n);
        EXPECT_EQ(r.Int(QStringLiteral("RandMenuLinksDicke")), n);
        EXPECT_EQ(r.Int(QStringLiteral("RandMenuRechtsDicke")), n);
        EXPECT_EQ(r.String(QStringLiteral("RandMenuLinksFarbe")), top_colour);
        EXPECT_EQ(r.String(QStringLiteral("RandMenuRechtsFarbe")), top_colour);
        for (const char* side : {"Oben", "Unten", "Links", "Rechts"}) {
          EXPECT_EQ(r.Int(QStringLiteral("RandMenu%1Dicke2").arg(QLatin1String(side))), 10 + n);
          EXPECT_EQ(r.String(QStringLiteral("RandMenu%1Farbe2").arg(QLatin1String(side))),
                    sub_colour);
        }
        EXPECT_FALSE(r.Has(QStringLiteral("RandUntermenuDicke")));
        EXPECT_FALSE(r.Has(QStringLiteral("RandUntermenuFarbe")));
      }
    }
  }
}

TEST(SchemaUpgradeTest, RenameLeavesAnExistingTableAlone) {
  LegacyInstallation inst({.version = 305});
  const QString branch = inst.branch_directory(2);
  {
    Database db;
    db.CreateTable(branch + QStringLiteral("top1.adt"), *FindTableDef(QStringLiteral("top1")));
    Connection c(branch);
    c.Connect();
    c.Execute(QStringLiteral("INSERT INTO top1 (Titel) VALUES ('Schon da')"));
  }
  base::NullProgress progress;
  RunSchemaUpgrade(inst.program_directory(), inst.settings(), progress, RealServices());
  const Rows top1 = Read(branch, QStringLiteral("SELECT Titel FROM top1"));
  ASSERT_EQ(top1.size(), 1u);
  EXPECT_EQ(top1[0].String(QStringLiteral("Titel")), QStringLiteral("Schon da"));
  EXPECT_TRUE(QFileInfo::exists(branch + QStringLiteral("top.adt")));
  EXPECT_FALSE(QFileInfo::exists(inst.branch_directory(1) + QStringLiteral("top.adt")));
}

// --- failures -----------------------------------------------------------------------------

struct FailureCase {
  const char* name;
  int version;
  // Spoils the installation before the run; returns what the message must contain.
  std::function<QString(LegacyInstallation&)> spoil;
  QStringList steps_begun;  // the captions seen before the failure
  bool with_fonts = true;
  const char* held = nullptr;  // a file another program holds, below the program directory
};

class FailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FailureTest, LeavesEveryTableAndTheSettingsAsTheyWere) {
  const FailureCase& c = GetParam();
  LegacyInstallation inst({.version = c.version});
  const QString expected = c.spoil(inst);
  // Another program holding a file: the table of a branch, or a run of the upgrade itself.
  std::unique_ptr<TableLock> held;
  if (c.held) {
    QDir().mkpath(inst.program_directory() + QStringLiteral("temp"));
    held = std::make_unique<TableLock>();
    ASSERT_TRUE(held->TryLock(inst.program_directory() + QLatin1String(c.held), true));
  }
  const auto before = inst.Snapshot();
  base::RecordingProgress progress;
  try {
    RunSchemaUpgrade(inst.program_directory(), inst.settings(), progress,
                     c.with_fonts ? RealServices() : UpgradeServices{});
    FAIL() << "the upgrade succeeded";
  } catch (const Error& e) {
    EXPECT_TRUE(e.message().contains(expected)) << e.message().toStdString();
    EXPECT_TRUE(e.message().contains(
        QStringLiteral("Alle Tabellen und Einstellungen sind unverändert geblieben")))
        << e.message().toStdString();
  }
  QStringList begun;
  for (const QString& call : progress.calls())
    if (call.startsWith(QStringLiteral("caption Updates auf V")))
      begun << call.mid(21, call.indexOf(QLatin1Char(' '), 21) - 21);
  EXPECT_EQ(begun, c.steps_begun);
  EXPECT_EQ(inst.Snapshot(), before);
  EXPECT_EQ(inst.settings().ReadInteger(kSection, QStringLiteral("Version"), 0), c.version);
  EXPECT_FALSE(QFileInfo::exists(inst.program_directory() + QStringLiteral("temp/upgrade")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailureTest,
    ::testing::Values(
        // 3.05 and 3.051 are done everywhere when 3.06 meets the damaged table.
        FailureCase{"damaged_table_in_second_branch",
                    304,
                    [](LegacyInstallation& inst) {
                      QFile f(inst.branch_directory(2) + QStringLiteral("presets.adt"));
                      f.open(QIODevice::WriteOnly | QIODevice::Truncate);
                      f.write(QByteArray(4096, 'x'));
                      return QStringLiteral("Tabelle „presets“");
                    },
                    {QStringLiteral("3.05"), QStringLiteral("3.051"), QStringLiteral("3.06")}},
        // 3.07 is done and 3.08 has changed the first directories when the field is missing.
        FailureCase{"missing_field_in_second_branch",
                    3060,
                    [](LegacyInstallation& inst) {
                      Connection c(inst.branch_directory(2));
                      c.Connect();
                      c.Execute(QStringLiteral("ALTER TABLE \"lay\" DROP \"RandUntermenuDicke\""));
                      c.Disconnect();
                      QFile::remove(inst.branch_directory(2) + QStringLiteral("ads_err.adt"));
                      return QStringLiteral("Das Update auf V3.08 ist im Datenverzeichnis %1")
                          .arg(QDir::toNativeSeparators(inst.branch_directory(2)));
                    },
                    {QStringLiteral("3.07"), QStringLiteral("3.08")}},
        FailureCase{"no_font_conversion",
                    3070,
                    [](LegacyInstallation&) { return QStringLiteral("Schriftumstellung"); },
                    {QStringLiteral("3.08")},
                    false},
        FailureCase{"missing_branch_directory",
                    3070,
                    [](LegacyInstallation& inst) {
                      QDir(inst.branch_directory(2)).removeRecursively();
                      return QStringLiteral("Das Datenverzeichnis %1 ist nicht vorhanden")
                          .arg(QDir::toNativeSeparators(inst.branch_directory(2)));
                    },
                    {}},
        FailureCase{"table_in_use",
                    3070,
                    [](LegacyInstallation&) { return QStringLiteral("Tabelle „neu“"); },
                    {},
                    true,
                    "10001/neu.adt"},
        FailureCase{"upgrade_running_elsewhere",
                    3070,
                    [](LegacyInstallation&) {
                      return QStringLiteral("von einem anderen Karvista-Programm");
                    },
                    {},
                    true,
                    "temp/upgrade.adt"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace karvista::store
