#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include "store/upgrade_fixture.h"

namespace karvista::store {
namespace {

using testing::LegacyInstallation;

struct CliRun {
  int exit_code = -1;
  QString out, err;
};

CliRun RunCli(const QString& data_dir, const QStringList& command = {"upgrade"}) {
  QProcess cli;
  cli.start(QStringLiteral(KARVISTA_BINARY_DIR "/src/cli/karvista-cli"),
            QStringList{QStringLiteral("--data-dir"), data_dir} + command);
  EXPECT_TRUE(cli.waitForFinished(60000));
  return {cli.exitCode(), QString::fromUtf8(cli.readAllStandardOutput()),
          QString::fromUtf8(cli.readAllStandardError())};
}

TEST(UpgradeCliTest, RaisesTheTablesOnceAndReportsAFailure) {
  LegacyInstallation inst({.version = 3070});
  const CliRun first = RunCli(inst.program_directory());
  EXPECT_EQ(first.exit_code, 0) << first.err.toStdString();
  EXPECT_EQ(first.out,
            QStringLiteral("Die Tabellen von Version 3070 wurden in 3 "
                           "Datenverzeichnissen auf Version 3090 gebracht (V3.08, V3.09).\n"));
  EXPECT_TRUE(first.err.contains(QStringLiteral("Updates auf V3.08 werden verarbeitet")))
      << first.err.toStdString();
  EXPECT_TRUE(first.err.contains(QStringLiteral("Updates auf V3.09 werden verarbeitet")))
      << first.err.toStdString();
  const CliRun second = RunCli(inst.program_directory());
  EXPECT_EQ(second.exit_code, 0);
  EXPECT_EQ(second.out,
            QStringLiteral("Die Tabellen sind bereits auf dem Stand von Version 3090.\n"));

  LegacyInstallation broken({.version = 3060});
  QDir(broken.branch_directory(2)).removeRecursively();
  const CliRun failed = RunCli(broken.program_directory());
  EXPECT_EQ(failed.exit_code, 1);
  EXPECT_TRUE(failed.err.contains(QStringLiteral("ist nicht vorhanden")))
      << failed.err.toStdString();
  broken.settings().Reload();
  EXPECT_EQ(
      broken.settings().ReadInteger(QStringLiteral("Allgemein"), QStringLiteral("Version"), 0),
      3060);
}

// Every command that reads the tables raises an older release's first, as the program does:
// generating straight from a 3.06 installation used to stop at a field only 3.06 adds.
TEST(UpgradeCliTest, GenerateRaisesAnOlderReleaseFirst) {
  LegacyInstallation inst({.version = 3060});
  const QString out = inst.program_directory() + QStringLiteral("out");
  const CliRun run =
      RunCli(inst.program_directory(), {"generate", "--preview", "--out", out, "--branch", "1"});
  EXPECT_EQ(run.exit_code, 0) << run.err.toStdString();
  EXPECT_FALSE(run.err.contains(QStringLiteral("no such column"))) << run.err.toStdString();
  EXPECT_TRUE(run.out.contains(QStringLiteral("Dateien der Webseite"))) << run.out.toStdString();
  EXPECT_GT(QDir(out).entryList(QDir::Files).size(), 5);
  inst.settings().Reload();
  EXPECT_EQ(inst.settings().ReadInteger(QStringLiteral("Allgemein"), QStringLiteral("Version"), 0),
            3090);
}

// A `Version` this release cannot stand behind is refused by every command that opens the
// data, and the settings file keeps it.
TEST(UpgradeCliTest, ANewerOrUnreadableVersionIsRefusedAndKept) {
  const struct {
    const char* version;
    const char* text;
  } cases[] = {
      {"3100", "mit einer neueren Version von Karvista erstellt"},
      {"99999", "mit einer neueren Version von Karvista erstellt"},
      {"abc", "keine Versionsnummer"},
      {"3090x", "keine Versionsnummer"},
      {"-5", "keine Versionsnummer"},
  };
  LegacyInstallation inst({.version = 3090});
  for (const auto& c : cases) {
    inst.settings().WriteString(QStringLiteral("Allgemein"), QStringLiteral("Version"),
                                QString::fromLatin1(c.version));
    const auto before = inst.Snapshot();
    for (const QStringList& command :
         {QStringList{"upgrade"}, QStringList{"generate", "--preview", "--out", "x"},
          QStringList{"restore", "--yes"}, QStringList{"publish"}}) {
      SCOPED_TRACE(std::string(c.version) + " " + command.join(' ').toStdString());
      const CliRun run = RunCli(inst.program_directory(), command);
      EXPECT_EQ(run.exit_code, 1);
      EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.text))) << run.err.toStdString();
      EXPECT_EQ(inst.Snapshot(), before);
    }
  }
}

}  // namespace
}  // namespace karvista::store
