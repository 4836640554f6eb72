#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>

#include "base/ini_file.h"
#include "store/branch_registry.h"
#include "store/connection.h"
#include "support/temp_dir.h"

namespace karvista::store {
namespace {

const QString kCli = QStringLiteral(KARVISTA_BINARY_DIR "/src/cli/karvista-cli");

struct Outcome {
  bool killed = false;
  int exit_code = -1;
  QString err;
};

Outcome Demo(const QString& dir, const QString& inject = {}) {
  QProcess p;
  QStringList args{QStringLiteral("--data-dir"), dir, QStringLiteral("demo")};
  if (inject.isEmpty())
    p.start(kCli, args);
  else
    p.start(
        QStringLiteral("strace"),
        QStringList{"-f", "--seccomp-bpf", "-qq", "-o", "/dev/null", "-e", inject, kCli} + args);
  EXPECT_TRUE(p.waitForFinished(120000));
  return {p.exitStatus() == QProcess::CrashExit || p.exitCode() == 128 + 9, p.exitCode(),
          QString::fromLocal8Bit(p.readAllStandardError())};
}

// What makes the sample complete: its files and the rows of its tables.
QStringList Shape(const QString& dir) {
  QStringList out;
  for (const QString& sub : {QString(), QStringLiteral("10001/")}) {
    for (const QString& f : QDir(dir + sub).entryList(QDir::Files)) {
      if (!f.endsWith(QStringLiteral(".adt")) || f == QStringLiteral("ads_err.adt")) continue;
      Connection c(dir + sub);
      c.Connect();
      const QString table = f.chopped(4);
      out << sub + f + QLatin1Char(':') +
                 c.Query(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table))
                     .front()
                     .At(0)
                     .toString();
    }
  }
  return out;
}

// `demo` killed at its renames (the moves of the finished sample and the settings file's
// replacement), at the links of the settings file's copies and in the middle of its table
// writes: a killed run never leaves a registered half sample, and the next run makes the
// whole one.
TEST(DemoKillTest, AKilledSampleIsNeverHalfAndTheNextRunCompletesIt) {
  karvista::testing::TempDir temp;
  const QString reference = temp.File(QStringLiteral("referenz/"));
  ASSERT_EQ(Demo(reference).exit_code, 0);
  const QStringList whole = Shape(reference);
  ASSERT_GT(whole.size(), 100);
  const struct {
    const char* calls;
    std::vector<int> points;
  } plan[] = {
      // strace counts each call on its own: QSaveFile's replacements are rename, the moves
      // of the finished sample renameat2 (the 99th and last is the settings file).
      {"rename", {6}},
      {"renameat2", {1, 60, 99}},
      {"pwrite64", {3000}},
  };
  int kills = 0;
  for (const auto& p : plan) {
    for (int n : p.points) {
      SCOPED_TRACE(std::string(p.calls) + " " + std::to_string(n));
      const QString dir = temp.File(QStringLiteral("d%1/").arg(++kills));
      const Outcome cut =
          Demo(dir, QStringLiteral("inject=%1:signal=SIGKILL:when=%2").arg(p.calls).arg(n));
      ASSERT_TRUE(cut.killed) << cut.err.toStdString();
      EXPECT_TRUE(NeedsFirstBranch(base::IniFile(dir + QStringLiteral("Qel.dat"))));
      const Outcome again = Demo(dir);
      ASSERT_EQ(again.exit_code, 0) << again.err.toStdString();
      EXPECT_EQ(Shape(dir), whole);
      EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("temp/muster")));
    }
  }
  std::printf("demo killed %d times, each completed by the next run\n", kills);
}

}  // namespace
}  // namespace karvista::store
