#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>

#include "store/upgrade_fixture.h"

namespace karvista::store {
namespace {

using testing::LegacyInstallation;

struct CliRun {
  int exit_code = -1;
  QString out, err;
};

CliRun RunCli(const QString& data_dir) {
  QProcess cli;
  cli.start(QStringLiteral(KARVISTA_BINARY_DIR "/src/cli/karvista-cli"),
            {QStringLiteral("--data-dir"), data_dir, QStringLiteral("upgrade")});
  EXPECT_TRUE(cli.waitForFinished(60000));
  return {cli.exitCode(), QString::fromUtf8(cli.readAllStandardOutput()),
          QString::fromUtf8(cli.readAllStandardError())};
}

TEST(UpgradeCliTest, RaisesTheTablesOnceAndReportsAFailure) {
  LegacyInstallation inst({.version = 3070});
  const CliRun first = RunCli(inst.program_directory());
  EXPECT_EQ(first.exit_code, 0) << first.err.toStdString();
  EXPECT_EQ(first.out, QStringLiteral("Die Tabellen von Version 3070 wurden in 3 "
                                      "Datenverzeichnissen auf Version 3080 gebracht (V3.08).\n"));
  EXPECT_TRUE(first.err.contains(QStringLiteral("Updates auf V3.08 werden verarbeitet")))
      << first.err.toStdString();
  const CliRun second = RunCli(inst.program_directory());
  EXPECT_EQ(second.exit_code, 0);
  EXPECT_EQ(second.out,
            QStringLiteral("Die Tabellen sind bereits auf dem Stand von Version 3080.\n"));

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

}  // namespace
}  // namespace karvista::store
